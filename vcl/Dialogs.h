// The modal message box and the clipboard's text.
#pragma once

#include <string>
#include <string_view>

// A modal box with the text (word-wrapped), one OK button and no icon, centred on the
// screen and captioned with the application title. Returns when it is closed.
void ShowMessage(std::string_view text);

// The clipboard's plain text, UTF-8.
std::string ClipboardText();
void SetClipboardText(std::string_view text);
