// The recent settings files of an effect: a list kept in the application
// profile under the effect's preset list name, and the menu that picks one.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/base/prompt.h"
#include "platform/winui/profile.h"
#include "platform/winui/recent_file_list.h"

// Tracks a popup menu and answers the chosen command (0: none).
using FxMenuTracker = std::function<int(HMENU menu, int x, int y, HWND owner)>;
// TrackPopupMenu returning the command, without notification, bottom-aligned.
int FxTrackMenu(HMENU menu, int x, int y, HWND owner);

// The plug-in's profile (its module's name under the maker's key).
winui::Profile FxProfile();

// The recent list of `section`: entries "file1".. "file10", 32 characters shown.
winui::RecentFileList FxRecentSettingsList(const char* section);

// Shows the menu of the first 10 entries (labels as fxsettings::RecentMenuLabel,
// command = position + 1; empty entries skipped; no item: a greyed "Empty")
// with its bottom left at the top left of `button`. A chosen file that opens
// is moved to the top of the list and returned; one that does not gives
// "File not found!" and an empty result, as does choosing nothing.
std::string FxChooseRecentFile(winui::RecentFileList& list, HWND button, HWND owner, int itemWidth, fx::Prompt& prompt,
                               const FxMenuTracker& track);
