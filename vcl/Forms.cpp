/*
 * Builds windows from stored descriptions and runs the application around them. TForm::Build
 * creates the controls in stored order and binds them by name to the form's fields and handlers;
 * it then settles tab order, size, position and focus before OnCreate runs. Close and drop events
 * reach the form's handlers through DispatchEvent, so an exception from one ends in TApplication's
 * error box. The TApplication must exist before a form is created, because widgets need the
 * QApplication it creates or attaches to.
 */
#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Grids.h"
#include "StdCtrls.h"

// Set by the TApplication constructor and cleared by its destructor; ShowMessage uses an empty
// caption while it is null.
TApplication* Application = nullptr;

// ---- TForm ---------------------------------------------------------------------------------

TForm::TForm() {
  setFont(DefaultFont());
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));  // the button-face colour
  setPalette(p);
  setAutoFillBackground(true);
  setAcceptDrops(true);
}

TForm::~TForm() = default;

namespace {

// The one local file a drag carries, or the empty text.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  // Two files at once, or a web address, give the empty text, which the callers treat as no drop.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

// A drop is always a copy: the file stays where it is, whatever the source proposes.
bool AcceptAsCopy(QDropEvent* event) {
  // A source that does not allow copying is refused; one that proposes a move but also allows a
  // copy has its action overridden below.
  if (!(event->possibleActions() & Qt::CopyAction)) return false;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

}  // namespace

void TForm::dragEnterEvent(QDragEnterEvent* event) {
  if (OnDropFile && !DroppedFile(event->mimeData()).isEmpty()) AcceptAsCopy(event);
}

void TForm::dragMoveEvent(QDragMoveEvent* event) {
  if (OnDropFile && !DroppedFile(event->mimeData()).isEmpty()) AcceptAsCopy(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  // The flag goes in by reference. A handler that throws before clearing it leaves it true, so the
  // window still closes.
  if (OnCloseQuery) DispatchEvent([&] { OnCloseQuery(this, canClose); });
  if (canClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm::dropEvent(QDropEvent* event) {
  // The path is taken now because the event and its data do not outlive this call. The queued call
  // tests OnDropFile again, as it may have been cleared by then.
  const QString path = DroppedFile(event->mimeData());
  if (!OnDropFile || path.isEmpty() || !AcceptAsCopy(event)) return;
  // Opened once the drag is over, so that a box the handler shows does not hold up the
  // program the file came from.
  QMetaObject::invokeMethod(
      this, [this, path] { DispatchEvent([&] { if (OnDropFile) OnDropFile(this, path); }); },
      Qt::QueuedConnection);
}

QFont TForm::DefaultFont() {
  // "MS Sans Serif" 8 points is 11 pixels high at 96 pixels per inch; DejaVu Sans at the
  // same pixel size keeps every caption of the layout within its control.
  QFont font(QStringLiteral("DejaVu Sans"));
  // Pixels, not points: a point size would grow with the screen's logical resolution while the
  // controls keep their stored pixel sizes.
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

namespace {

// Being noreturn, it lets Build use its pointers straight after the test that calls it.
[[noreturn]] void Unbound(std::string_view what, std::string_view name) {
  throw std::logic_error(std::string(what) + " '" + std::string(name) + "' is not published");
}

}  // namespace

void TForm::Build(const TFormDesc& layout, const TPublished& published) {
  setObjectName(ToQString(layout.Name));
  setWindowTitle(ToQString(layout.Caption));
  resize(layout.ClientWidth, layout.ClientHeight);
  move(layout.Left, layout.Top);

  struct Tab {
    int Order;
    QWidget* Widget;
  };
  std::vector<Tab> tabs;

  for (const TControlDesc& d : layout.Controls) {
    // Both will point to the same control: Qt's calls need the widget side, while field binding
    // and the event casts go through the TObject side.
    QWidget* widget = nullptr;
    TObject* object = nullptr;
    switch (d.Kind) {
      case TControlKind::Label: {
        auto* c = new TLabel(this);
        c->setText(ToQString(d.Text));
        c->setWordWrap(d.WordWrap);
        widget = c;
        object = c;
        break;
      }
      case TControlKind::StringGrid: {
        auto* c = new TStringGrid(this);
        // The counts come before the widths, since SetColWidths ignores a column the grid does not
        // have yet.
        c->SetColCount(d.ColCount);
        c->SetRowCount(d.RowCount);
        for (std::size_t i = 0; i < d.ColWidths.size() && static_cast<int>(i) < d.ColCount; ++i)
          c->SetColWidths(static_cast<int>(i), d.ColWidths[i]);
        widget = c;
        object = c;
        break;
      }
      case TControlKind::BitBtn:
      case TControlKind::Button: {
        TButton* c = d.Kind == TControlKind::BitBtn ? new TBitBtn(this) : new TButton(this);
        c->setText(ToQString(d.Text));
        widget = c;
        object = c;
        break;
      }
      case TControlKind::RadioGroup: {
        auto* c = new TRadioGroup(this);
        c->setTitle(ToQString(d.Text));
        c->SetItems(d.Items);
        widget = c;
        object = c;
        break;
      }
      case TControlKind::Edit: {
        auto* c = new TEdit(this);
        c->SetText(d.Text);
        widget = c;
        object = c;
        break;
      }
    }
    widget->setObjectName(ToQString(d.Name));
    widget->setGeometry(d.Left, d.Top, d.Width, d.Height);
    widget->setEnabled(d.Enabled);
    if (d.TabOrder < 0) {
      widget->setFocusPolicy(Qt::NoFocus);
    } else {
      tabs.push_back({d.TabOrder, widget});
    }

    // A control with no published field is simply built without one; a published field of another
    // class ends the build with std::logic_error.
    if (const auto* bind = published.FindField(d.Name)) {
      if (!(*bind)(*this, object)) Unbound("field of the right kind", d.Name);
    }

    switch (d.Event) {
      case TEventKind::None:
        break;
      case TEventKind::OnClick: {
        // The lookup is by signature as well as name: a handler published with key parameters is
        // not found here.
        const auto* bind = published.FindNotify(d.Handler);
        auto* button = dynamic_cast<TButton*>(object);
        if (!bind || !button) Unbound("click handler", d.Handler);
        button->OnClick = (*bind)(*this);
        break;
      }
      case TEventKind::OnKeyPress: {
        const auto* bind = published.FindKeyPress(d.Handler);
        auto* edit = dynamic_cast<TEdit*>(object);
        if (!bind || !edit) Unbound("key-press handler", d.Handler);
        edit->OnKeyPress = (*bind)(*this);
        break;
      }
      case TEventKind::OnKeyDown: {
        const auto* bind = published.FindKey(d.Handler);
        auto* grid = dynamic_cast<TStringGrid*>(object);
        if (!bind || !grid) Unbound("key-down handler", d.Handler);
        grid->OnKeyDown = (*bind)(*this);
        break;
      }
    }
  }

  // Tab order: a radio group takes part through its buttons.
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const Tab& a, const Tab& b) { return a.Order < b.Order; });
  // For Form1 the chain is StringGrid1, BitBtn1, BitBtn2, the two radio buttons, BitBtn3, Edit1
  // and Button1.
  std::vector<QWidget*> chain;
  for (const Tab& t : tabs) {
    if (auto* group = dynamic_cast<TRadioGroup*>(t.Widget)) {
      for (int i = 0; i < group->Count(); ++i) chain.push_back(group->Buttons(i));
    } else {
      chain.push_back(t.Widget);
    }
  }
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

  // The window never shrinks below what shows every control, and opens within the
  // screen's available area at any scale factor: where stored when it fits there, else
  // moved just as far as needed (its outer size is the layout's, frame included).
  QRect controls;
  for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    controls |= child->geometry();
  // QRect::right() is the last pixel inside, hence the + 1. In Form1 the controls reach 481 x 385,
  // so the client size of 483 x 390 decides.
  setMinimumSize(std::max(layout.ClientWidth, controls.right() + 1),
                 std::max(layout.ClientHeight, controls.bottom() + 1));
  QScreen* screen = QGuiApplication::screenAt(QPoint(layout.Left, layout.Top));
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const int width = std::max(layout.Width, layout.ClientWidth);
    const int height = std::max(layout.Height, layout.ClientHeight);
    // On a 640-pixel-wide area starting at 0, a 491-wide window stored at 190 opens at 149. If the
    // area is narrower than the window, the outer max keeps the left edge visible and lets the
    // right one run off.
    const int left = std::max(area.left(), std::min(layout.Left, area.right() + 1 - width));
    const int top = std::max(area.top(), std::min(layout.Top, area.bottom() + 1 - height));
    move(left, top);
  }
  for (QWidget* w : chain) {
    // Controls that start disabled, as BitBtn1 and BitBtn2 do in Form1, are passed over.
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
      w->setFocus();
      break;
    }
  }

  if (!layout.OnCreate.empty()) {
    const auto* bind = published.FindNotify(layout.OnCreate);
    if (!bind) Unbound("creation handler", layout.OnCreate);
    OnCreate = (*bind)(*this);
  }
  // Runs last, when fields, handlers and focus are in place. An exception here is reported and the
  // built window stays.
  if (OnCreate) DispatchEvent([this] { OnCreate(this); });
}

// ---- TApplication ----------------------------------------------------------------------------

TApplication::TApplication(const char* programPath) {
  Application = this;
  if (!QApplication::instance()) {
    programPath_ = programPath ? programPath : "hungarian";
    argv_[0] = programPath_.data();
    // QApplication keeps references to argc and argv, so both are members, declared before ownApp_
    // and therefore destroyed after it.
    ownApp_ = std::make_unique<QApplication>(argc_, argv_);
  }
  QString path = QCoreApplication::applicationFilePath();
  if (path.isEmpty() && programPath) path = QString::fromLocal8Bit(programPath);
  title_ = TitleFromPath(path);
  ApplicationHandleException = [this](const std::exception& e) { ShowException(e); };
  // Qt's own dialogs and standard buttons speak the window's language, Russian,
  // whatever the system's locale.
  translator_ = std::make_unique<QTranslator>();
  if (translator_->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator_.get());
  const QIcon icon(QStringLiteral(":/MAINICON"));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

TApplication::~TApplication() {
  // A QPointer is null once its form has been deleted elsewhere, so nothing is deleted twice. The
  // forms must go here, because ownApp_ is destroyed only after this body.
  for (auto& form : forms_) delete form.data();
  forms_.clear();
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  // An instance that a later one has replaced leaves the globals alone; otherwise the handler,
  // which captures this, must not outlive the object.
  if (Application == this) {
    Application = nullptr;
    ApplicationHandleException = nullptr;
  }
}

void TApplication::Run() {
  if (mainForm_) mainForm_->show();
  QApplication::exec();
}

void TApplication::ShowException(const std::exception& e) {
  QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(QString::fromUtf8(e.what())),
                  QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.exec();
}

QString TApplication::TitleFromPath(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  // Cuts at the first full stop, not the last: "MyApp.v2.exe" becomes "MyApp" here and "Myapp"
  // below.
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString TApplication::ErrorBoxText(const QString& message) {
  // A full stop is code 46, so a message ending in a letter, a digit or "?" (63) gets one, while
  // one ending in "!" (33) or ")" (41) stays as it is.
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
  return message;
}
