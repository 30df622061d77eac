/*
 * Checks ParseRegistryScript by the tree it builds and the scripts it refuses, without touching
 * the registry. One test takes a full script apart, one runs malformed scripts and an overly deep
 * one, and one covers the %% escape. All go through the public function, so substitution, lexing
 * and parsing are exercised together.
 */
#include <gtest/gtest.h>

#include "platform/com/registry_script.h"

namespace fx::com {
namespace {

TEST(RegistryScript, ParsesKeysFlagsValuesAndModulePath) {
  const char* text = R"(HKCR
{
	Main.Plugin = s 'Zarnick'
	{
		CurVer = s 'Main.Plugin.1'
	}
	NoRemove CLSID
	{
		ForceRemove {B6742A8D-E1D6-4135-981B-FB4C72CFC2AF} = s 'It''s'
		{
			ForceRemove 'Programmable'
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Both'
				val Count = d 0x10
			}
		}
	}
}
HKEY_CURRENT_USER { Software { val Level = d '7' } })";
  std::vector<RegRoot> roots;
  std::string error;
  // The apostrophe in the path matters: substitution has to double it, or the quoted text would
  // end after the O.
  ASSERT_TRUE(ParseRegistryScript(text, {{"MODULE", "C:\\O'Neil\\Zarnick.dll"}}, roots, error)) << error;
  // ASSERT rather than EXPECT on sizes, so a wrong count ends the test before an index runs past
  // the end.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0].root, "HKCR");
  ASSERT_EQ(roots[0].keys.size(), 2u);
  const RegKey& prog = roots[0].keys[0];
  EXPECT_EQ(prog.name, "Main.Plugin");
  EXPECT_EQ(prog.flag, RegKey::Normal);
  EXPECT_EQ(prog.value.text, "Zarnick");
  EXPECT_EQ(prog.keys[0].value.text, "Main.Plugin.1");
  const RegKey& clsid = roots[0].keys[1];
  EXPECT_EQ(clsid.flag, RegKey::NoRemove);
  const RegKey& cls = clsid.keys[0];
  EXPECT_EQ(cls.name, "{B6742A8D-E1D6-4135-981B-FB4C72CFC2AF}");
  EXPECT_EQ(cls.flag, RegKey::ForceRemove);
  EXPECT_EQ(cls.value.text, "It's");
  ASSERT_EQ(cls.keys.size(), 2u);
  EXPECT_EQ(cls.keys[0].name, "Programmable");
  EXPECT_EQ(cls.keys[0].flag, RegKey::ForceRemove);
  // No value in the script is None, not an empty String, and Install relies on the difference.
  EXPECT_EQ(cls.keys[0].value.kind, RegValue::None);
  const RegKey& inproc = cls.keys[1];
  EXPECT_EQ(inproc.value.text, "C:\\O'Neil\\Zarnick.dll");  // the quote of the path survives
  ASSERT_EQ(inproc.values.size(), 2u);
  EXPECT_EQ(inproc.values[0].first, "ThreadingModel");
  EXPECT_EQ(inproc.values[0].second.text, "Both");
  EXPECT_EQ(inproc.values[1].second.kind, RegValue::Dword);
  // Written as 0x10 in the script, hence 16.
  EXPECT_EQ(inproc.values[1].second.number, 16u);
  EXPECT_EQ(roots[1].root, "HKCU");
  EXPECT_EQ(roots[1].keys[0].values[0].second.number, 7u);
}

TEST(RegistryScript, RejectsMalformedScripts) {
  const char* bad[] = {
      "HKCR { Key = s 'open }",          // unterminated text
      "HKCR { Key { Sub }",              // missing }
      "HKXX { Key }",                    // unknown root
      "HKCR { Key = s '%NOPE%' }",       // unknown variable
      "HKCR { Key = d 12x }",            // bad number
      "HKCR { Key = d 4294967296 }",     // above 32 bits
      "HKCR { Key = q 'x' }",            // unknown value kind
      "HKCR { val Name = s 'x' }",       // a value outside a key
      "HKCR { 'A\\B' }",                 // a path in one name
      "HKCR { Key = s '%MODULE }",       // unterminated %
  };
  for (const char* text : bad) {
    // Fresh for each script, so an error text left by the previous one cannot satisfy the check.
    std::vector<RegRoot> roots;
    std::string error;
    EXPECT_FALSE(ParseRegistryScript(text, {{"MODULE", "m"}}, roots, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_TRUE(roots.empty()) << text;
  }
  // The root's brace opens depth 1, so the 32nd K opens depth 33, where the parser gives up, long
  // before the missing closing braces matter.
  std::string deep = "HKCR {";
  for (int i = 0; i < 200; ++i) deep += " K {";
  std::vector<RegRoot> roots;
  std::string error;
  EXPECT_FALSE(ParseRegistryScript(deep, {}, roots, error));
}

TEST(RegistryScript, PercentPercentIsOnePercent) {
  std::vector<RegRoot> roots;
  std::string error;
  // The variable map is empty, which shows that %% is resolved without a lookup.
  ASSERT_TRUE(ParseRegistryScript("HKCR { K = s '100%%' }", {}, roots, error)) << error;
  EXPECT_EQ(roots[0].keys[0].value.text, "100%");
}

}  // namespace
}  // namespace fx::com
