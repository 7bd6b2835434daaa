// The simple controls a window uses: caption, edit box, buttons and the radio group.
// Texts cross this interface as UTF-8 (ToQString, ToUtf8 in Classes.h).
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

// The 8-bit character (Windows-1251) of a Unicode character, '?' when it has none.
char ToAnsiChar(QChar c);
QChar FromAnsiChar(char c);

class TLabel : public QLabel, public TObject {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* parent);
};

// OnKeyPress sees every typed character before the box takes it: Backspace as code 8,
// Enter as 13, Escape as 27, printable characters in Windows-1251. Characters that an
// input method composes (a dead key and a letter, a compose sequence) are typed too and
// pass through it one by one. Keys that type no character (Delete, arrows, Home, End,
// shortcuts such as Ctrl+V) never reach it, and pasted text is not filtered.
class TEdit : public QLineEdit, public TObject {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent);
  std::string Text() const { return ToUtf8(text()); }
  void SetText(std::string_view text) { setText(ToQString(text)); }

  TKeyPressEvent OnKeyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

// A push button, pressed by the mouse, or by Space or Enter while it has the focus; it is
// no window's default button, so Enter elsewhere presses none. Disabled, it is greyed
// and raises no OnClick.
class TButton : public QPushButton, public TObject {
  Q_OBJECT
 public:
  explicit TButton(QWidget* parent);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }

  TNotifyEvent OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A button that could carry a picture; ours show only their text.
class TBitBtn : public TButton {
  Q_OBJECT
 public:
  using TButton::TButton;
};

class TRadioButton : public QRadioButton, public TObject {
  Q_OBJECT
 public:
  explicit TRadioButton(QWidget* parent);
  bool Checked() const { return isChecked(); }
  // Checking a button clears the group's others, as a click on it would.
  void SetChecked(bool checked) { setChecked(checked); }
};

// A captioned group of radio buttons in one column, in item order. The caption stands on
// the frame's top line, near its left end.
class TRadioGroup : public QGroupBox, public TObject {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent);
  void SetItems(const std::vector<std::string_view>& items);
  int Count() const { return static_cast<int>(buttons_.size()); }
  TRadioButton* Buttons(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  // The index of the checked button, -1 when none is.
  int ItemIndex() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TRadioButton*> buttons_;
};
