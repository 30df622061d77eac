// The wipe's end of the link to the library program: where the program is
// looked for, and the process-wide flag of a running program.
#pragma once

#include <string>
#include <vector>

namespace mapwipe {

// 1 while a program that a link dialog of this process started runs; every
// new link dialog sets it to 0. Read and written on the user-interface thread.
extern int LibraryRunning;

// The program files to try: "Zadure.exe" in the program folder, then the
// registered program path.
std::vector<std::string> LibraryPrograms(const std::string& program_folder, const std::string& registered_path);

}  // namespace mapwipe
