// The application object and the form: a window built from its stored layout, with its
// controls' fields and event handlers bound by name.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

class QApplication;
class QCloseEvent;
class QTranslator;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class TForm;

// ---- The stored layout ------------------------------------------------------------

enum class TControlKind { Label, StringGrid, BitBtn, RadioGroup, Edit, Button };
enum class TEventKind { None, OnClick, OnKeyPress, OnKeyDown };

// One control of a window: where it stands, what it shows, how it starts, and which
// handler of the form its event calls.
struct TControlDesc {
  std::string_view Name{};
  TControlKind Kind{};
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::string_view Text{};               // caption or text; a radio group's caption
  std::vector<std::string_view> Items{}; // a radio group's items, in order
  bool Enabled = true;
  bool WordWrap = false;               // labels
  int TabOrder = -1;                   // -1: takes no focus
  TEventKind Event = TEventKind::None;
  std::string_view Handler{};            // the handler's published name
  // A grid's counts and stored column widths (columns beyond them take the default).
  int ColCount = 5, RowCount = 5;
  std::vector<int> ColWidths{};
};

struct TFormDesc {
  std::string_view Name;
  std::string_view Caption;
  int Left, Top;               // the frame's top-left corner on the screen
  int Width, Height;           // the outer size, frame included
  int ClientWidth, ClientHeight;
  std::string_view OnCreate;   // handler name, or empty
  std::vector<TControlDesc> Controls;
};

// ---- What a form class publishes: its control fields and handlers by name -----------

class TPublished {
 public:
  using FieldBinder = std::function<bool(TForm&, TObject*)>;
  using NotifyBinder = std::function<TNotifyEvent(TForm&)>;
  using KeyPressBinder = std::function<TKeyPressEvent(TForm&)>;
  using KeyBinder = std::function<TKeyEvent(TForm&)>;

  template <class F, class C>
  TPublished& Field(std::string_view name, C* F::*field) {
    fields_.push_back({name, [field](TForm& form, TObject* control) {
                         auto* typed = dynamic_cast<C*>(control);
                         static_cast<F&>(form).*field = typed;
                         return typed != nullptr;
                       }});
    return *this;
  }
  template <class F>
  TPublished& Method(std::string_view name, void (F::*method)(TObject*)) {
    notify_.push_back({name, [method](TForm& form) {
                         F* self = &static_cast<F&>(form);
                         return TNotifyEvent([self, method](TObject* s) { (self->*method)(s); });
                       }});
    return *this;
  }
  template <class F>
  TPublished& Method(std::string_view name, void (F::*method)(TObject*, char&)) {
    keyPress_.push_back({name, [method](TForm& form) {
                           F* self = &static_cast<F&>(form);
                           return TKeyPressEvent(
                               [self, method](TObject* s, char& k) { (self->*method)(s, k); });
                         }});
    return *this;
  }
  template <class F>
  TPublished& Method(std::string_view name, void (F::*method)(TObject*, int&, TShiftState)) {
    key_.push_back({name, [method](TForm& form) {
                      F* self = &static_cast<F&>(form);
                      return TKeyEvent([self, method](TObject* s, int& k, TShiftState sh) {
                        (self->*method)(s, k, sh);
                      });
                    }});
    return *this;
  }

  const FieldBinder* FindField(std::string_view name) const { return Find(fields_, name); }
  const NotifyBinder* FindNotify(std::string_view name) const { return Find(notify_, name); }
  const KeyPressBinder* FindKeyPress(std::string_view name) const { return Find(keyPress_, name); }
  const KeyBinder* FindKey(std::string_view name) const { return Find(key_, name); }

 private:
  template <class B>
  struct Entry {
    std::string_view Name;
    B Bind;
  };
  template <class B>
  static const B* Find(const std::vector<Entry<B>>& entries, std::string_view name) {
    for (const auto& e : entries)
      if (e.Name == name) return &e.Bind;
    return nullptr;
  }
  std::vector<Entry<FieldBinder>> fields_;
  std::vector<Entry<NotifyBinder>> notify_;
  std::vector<Entry<KeyPressBinder>> keyPress_;
  std::vector<Entry<KeyBinder>> key_;
};

// ---- The form -------------------------------------------------------------------------

// A top-level window in the button-face colour whose controls sit at pixel positions of
// its client area and do not move when it is resized.
class TForm : public QWidget, public TObject {
  Q_OBJECT
 public:
  TForm();
  ~TForm() override;

  // Builds the window and its controls from `layout`, binds the fields and handlers that
  // `published` names (a name it lacks is a programming error: std::logic_error), gives
  // the focus to the first control in tab order, then runs OnCreate.
  void Build(const TFormDesc& layout, const TPublished& published);

  // The font every control of a window uses: an 8-point sans-serif at 96 pixels per inch.
  static QFont DefaultFont();

  TNotifyEvent OnCreate;
  // A file dropped on the window: its local path. The window takes drops of a single
  // local file while this is set.
  std::function<void(TObject* Sender, const QString& path)> OnDropFile;
  // Asked before the window closes: setting CanClose to false keeps it open.
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// ---- The application object -------------------------------------------------------------

class TApplication : public TObject {
 public:
  // Creates the toolkit's application from the program's file name alone (the program
  // reads its command line itself), or attaches to one that already exists (the
  // tests'). Loads Qt's Russian translation, and becomes the default exception handling
  // (ApplicationHandleException).
  explicit TApplication(const char* programPath);
  ~TApplication() override;

  void Initialize() {}

  // Creates a form: `reference` is set to the new instance before it is built from its
  // stored layout, so handlers may use it while OnCreate runs. The first form created
  // becomes the main form.
  template <class F>
  void CreateForm(F*& reference) {
    reference = new F();
    forms_.emplace_back(reference);
    if (!mainForm_) mainForm_ = reference;
    reference->Build(F::Layout(), F::Published());
  }

  // Shows the main form and serves events until it is closed.
  void Run();

  TForm* MainForm() const { return mainForm_; }
  const QString& Title() const { return title_; }

  // The default exception handling: the error box with the message, its caption the title.
  void ShowException(const std::exception& e);

  // The title rule: the file name without its folder and without everything from its
  // first full stop on, every character after the first in lower case.
  static QString TitleFromPath(const QString& programPath);
  // The error box's text: the message, with "." added when its last character's code is
  // above that of the full stop.
  static QString ErrorBoxText(const QString& message);

 private:
  int argc_ = 1;
  std::string programPath_;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> ownApp_;
  std::unique_ptr<QTranslator> translator_;  // Qt's own texts in Russian
  std::vector<QPointer<TForm>> forms_;
  QPointer<TForm> mainForm_;
  QString title_;
};

extern TApplication* Application;
