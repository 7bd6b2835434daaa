// The component layer's base types: the object every control is, and the two kinds of
// event handler a window binds by name from its stored layout.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

class TObject {
 public:
  virtual ~TObject() = default;
};

// OnClick, OnCreate: the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
// OnKeyPress: the typed character (Windows-1251) by reference; setting it to 0 discards it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Shift state of a key event.
enum class TShiftState { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
inline TShiftState operator|(TShiftState a, TShiftState b) {
  return static_cast<TShiftState>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool Has(TShiftState s, TShiftState flag) {
  return (static_cast<int>(s) & static_cast<int>(flag)) != 0;
}
// OnKeyDown: the key's virtual code ('A'..'Z', '0'..'9' for letters and digits) by
// reference; setting it to 0 stops the control's own handling of the key.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;

// Texts cross the component layer's interface as UTF-8.
QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

// The application's default exception handling: set by the application object (the
// error box); while it is unset an exception that ends a handler is dropped.
extern std::function<void(const std::exception&)> ApplicationHandleException;

// Runs one event handler. An exception that leaves it ends it there and goes to
// ApplicationHandleException; nothing reaches Qt.
void DispatchEvent(const std::function<void()>& handler) noexcept;
