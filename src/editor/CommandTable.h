#pragma once

#include <span>

// What the user sees of one command: its menu text, tool-bar tooltip, status
// text and picture, and the tool mode it selects. UI texts are translated
// where they are shown (QCoreApplication::translate with context "Command").
struct CommandInfo {
    int id = 0;
    const char *text = nullptr;   // menu or button caption
    const char *tip = nullptr;    // tooltip; nullptr: the caption
    const char *status = nullptr; // status-bar text; nullptr: the tooltip
    const char *icon = nullptr;   // picture in :/icons (without ".svg"), or nullptr
    int toolMode = -1;            // the ToolMode the command selects, or -1
    bool checkable = false;
};

// Every command of the editor.
std::span<const CommandInfo> AllCommands();
// The command's entry, or nullptr for an unknown number.
const CommandInfo *FindCommand(int id);
