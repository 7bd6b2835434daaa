#include "StdCtrls.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

char ToAnsiChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return static_cast<char>(u);
  if (u >= 0x0410 && u <= 0x044F) return static_cast<char>(0xC0 + (u - 0x0410));  // А..я
  if (u == 0x0401) return static_cast<char>(0xA8);                                 // Ё
  if (u == 0x0451) return static_cast<char>(0xB8);                                 // ё
  return '?';
}

QChar FromAnsiChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x80) return QChar(b);
  if (b >= 0xC0) return QChar(static_cast<char16_t>(0x0410 + (b - 0xC0)));
  if (b == 0xA8) return QChar(char16_t{0x0401});
  if (b == 0xB8) return QChar(char16_t{0x0451});
  return QChar(u'?');
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());  // no length limit
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  // The character the key types, if any.
  char key = 0;
  bool types = true;
  switch (event->key()) {
    case Qt::Key_Backspace:
      key = 8;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = 13;
      break;
    case Qt::Key_Escape:
      key = 27;
      break;
    default: {
      const QString text = event->text();
      const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
      types = !shortcut && !text.isEmpty() && text.front().isPrint();
      if (types) key = ToAnsiChar(text.front());
    }
  }
  if (!types || !OnKeyPress) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const char typed = key;
  DispatchEvent([&] { OnKeyPress(this, key); });
  if (key == 0) {
    event->accept();  // discarded
  } else if (key == typed) {
    QLineEdit::keyPressEvent(event);
  } else if (key == 8) {
    backspace();
  } else if (static_cast<unsigned char>(key) >= 32) {
    insert(QString(FromAnsiChar(key)));
  }
}

// An input method hands over what it composed as a whole text (a dead key and a letter
// make one "é"); each of its characters is typed, so each goes through OnKeyPress, and
// only what that lets through, or puts in its place, reaches the box. The text being
// composed (pre-edit) is not typed yet and shows as it is.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (committed.isEmpty() || !OnKeyPress) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString kept;
  for (qsizetype i = 0; i < committed.size(); ++i) {
    QString character(committed[i]);
    if (committed[i].isHighSurrogate() && i + 1 < committed.size() &&
        committed[i + 1].isLowSurrogate())
      character += committed[++i];
    char key = ToAnsiChar(character.front());
    const char typed = key;
    DispatchEvent([&] { OnKeyPress(this, key); });
    if (key == 0) continue;
    if (key == typed) {
      kept += character;
    } else if (key == 8) {
      if (kept.isEmpty()) backspace();
      else kept.chop(kept.back().isLowSurrogate() && kept.size() > 1 ? 2 : 1);
    } else if (static_cast<unsigned char>(key) >= 32) {
      kept += FromAnsiChar(key);
    }
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
  event->accept();
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) DispatchEvent([this] { OnClick(this); });
  });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // A button that is not auto-default ignores Enter in Qt; here Enter presses the
  // focused button as Space does.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
}

void TRadioGroup::SetItems(const std::vector<std::string_view>& items) {
  for (TRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (std::string_view item : items) {
    auto* b = new TRadioButton(this);
    b->setText(ToQString(item));
    layout()->addWidget(b);
    buttons_.push_back(b);
  }
}

int TRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics fm(font());
  // An etched frame whose top line runs through the middle of the caption's line.
  const QRect frame = rect().adjusted(0, fm.height() / 2, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.adjusted(1, 1, 0, 0));
  // The caption over the line, on the window's colour, with a little room either side.
  if (title().isEmpty()) return;
  const QRect caption(6, 0, fm.horizontalAdvance(title()) + 4, fm.height());
  painter.fillRect(caption, palette().brush(backgroundRole()));
  style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                        isEnabled(), title(), foregroundRole());
}
