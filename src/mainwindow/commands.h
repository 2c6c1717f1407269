#pragma once
// Command numbers: menu entries and the tool palette send them to the main
// window, which handles each in its message method of that number.
constexpr int cmdCut = 32781;
constexpr int cmdCopy = 32782;
constexpr int cmdPaste = 32783;
constexpr int cmdHelpIndex = 32795;
constexpr int cmdHelpContents = 32796;
constexpr int cmdClose = 32823;
constexpr int cmdInsertBitmap = 36964;
constexpr int cmdInsertText = 36965;
constexpr int cmdInsertTextArea = 36966;
constexpr int cmdInsertArcText = 36967;
constexpr int cmdPrint = 36968;
constexpr int cmdInsertShape = 36969;

// A window message: its number and parameters, and whether a handler took it.
struct TMessage
{
    int Msg = 0;
    long Param1 = 0;
    long Param2 = 0;
    int Handled = 0;
};
