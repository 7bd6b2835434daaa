/*
 * Shows a recorded solve step by step in a window with a list of steps, a table and a sentence.
 * Open stores the input and SetMethod solves it by the chosen method, builds the pages and fills
 * the list; from then on a change of the list's current row leads to ShowPage, which gives the
 * page to the model. The model answers from pointers into the pages, so it has to be detached
 * before the pages are replaced or destroyed. The delegate paints each cell from the model's Look,
 * and StepAsText reads the same model to put the step on the clipboard.
 */
#include "StepView.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "ReportCommand.h"
#include "StepText.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// An empty array means that nothing is drawn, so it reads as false for any line; otherwise `i`
// counts from 1.
bool At(const std::vector<bool>& lines, int i) {
  return !lines.empty() && lines[static_cast<std::size_t>(i)];
}

// The table's colours, as the report's: covered cells shaded, darker under two lines;
// cells that fall red, cells that rise green.
const QColor kCovered(0xe8, 0xee, 0xf8);
const QColor kCoveredTwice(0xc8, 0xd4, 0xec);
const QColor kFalls(0xfb, 0xdc, 0xdc);
const QColor kRises(0xd8, 0xf0, 0xd8);
const QColor kLine(0x3a, 0x62, 0xb0);

}  // namespace

// ---- The model ----

void TStepModel::SetPage(const TStepPages* pages, int page) {
  // The reset brackets every change of the pointers, so attached views drop what they knew of the
  // old page and ask again, even when the order of the table differs.
  beginResetModel();
  if (pages == nullptr || page < 0 || page >= pages->Count()) {
    page_ = nullptr;
    table_ = nullptr;
    ringed_.clear();
  } else {
    // Both pointers lead into `pages`, which must outlive them or be taken away by
    // SetPage(nullptr, 0). Table may drop the derived table shown before, and table_ is replaced
    // in the same statement.
    page_ = &pages->Page(page);
    table_ = &pages->Table(page);
    // One flag per cell, laid out like the table's values, so painting looks a ring up directly
    // instead of searching the list for each cell.
    ringed_.assign(table_->Values.size(), false);
    for (const TGridCell& cell : page_->Ringed)
      if (cell.Row >= 1 && cell.Row <= table_->Order && cell.Column >= 1 && cell.Column <= table_->Order)
        ringed_[table_->Index(cell.Row, cell.Column)] = true;
  }
  endResetModel();
}

// The table is square and flat: a valid parent has no children, and without a page there are no
// rows.
int TStepModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || table_ == nullptr ? 0 : table_->Order;
}

int TStepModel::columnCount(const QModelIndex& parent) const { return rowCount(parent); }

// Gathers all that is drawn in one cell. It needs a page to be set, and takes the model's
// positions from 0 while tables and pages count from 1.
TStepModel::TCellLook TStepModel::Look(int row, int column) const {
  TCellLook look;
  const int r = row + 1;
  const int c = column + 1;
  // A forbidden cell that carries a star is shown as a starred number, not as a dash.
  look.Forbidden = table_->IsForbidden(r, c) && !table_->Star(r, c);
  look.Star = table_->Star(r, c);
  look.Cross = !look.Forbidden && table_->Mark(r, c) == CrossMark && table_->Value(r, c) == 0;
  look.RowLine = At(page_->RowLines, r);
  look.ColumnLine = At(page_->ColumnLines, c);
  look.Ring = ringed_[table_->Index(r, c)];
  look.Change = look.Forbidden ? 0 : page_->Change(r, c);
  // The order decides the colour: a forbidden cell is grey whatever crosses it, a change hides the
  // shading of lines, and two lines come before one. With none of these the colour stays invalid,
  // which tells the callers to use the default background.
  if (look.Forbidden) {
    look.Background = QColor(0xee, 0xee, 0xee);
  } else if (look.Change < 0) {
    look.Background = kFalls;
  } else if (look.Change > 0) {
    look.Background = kRises;
  } else if (look.RowLine && look.ColumnLine) {
    look.Background = kCoveredTwice;
  } else if (look.RowLine || look.ColumnLine) {
    look.Background = kCovered;
  }
  return look;
}

// Besides the usual roles, the model's own roles give the parts of a cell's look one by one, so
// that a reader such as StepAsText needs no access to the page.
QVariant TStepModel::data(const QModelIndex& index, int role) const {
  if (table_ == nullptr || !index.isValid()) return {};
  const int r = index.row() + 1;
  const int c = index.column() + 1;
  const bool forbidden = table_->IsForbidden(r, c) && !table_->Star(r, c);
  const TValue value = table_->Value(r, c);
  switch (role) {
    case Qt::DisplayRole:
      if (forbidden) return QStringLiteral("—");
      return Q(NumberText(value)) + (table_->Star(r, c) ? QStringLiteral("*") : QString());
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    case Qt::BackgroundRole: {
      const QColor background = Look(index.row(), index.column()).Background;
      return background.isValid() ? QVariant(background) : QVariant();
    }
    case Qt::ToolTipRole:
      return QString("Строка %1, столбец %2").arg(r).arg(c);
    case ValueRole:
      // Left invalid for a forbidden cell, so a reader can tell it from a cell holding 0.
      return forbidden ? QVariant() : QVariant(static_cast<qint64>(value));
    case StarRole:
      return table_->Star(r, c);
    case CrossRole:
      return !forbidden && table_->Mark(r, c) == CrossMark && value == 0;
    case RowLineRole:
      return At(page_->RowLines, r);
    case ColumnLineRole:
      return At(page_->ColumnLines, c);
    case RingRole:
      return static_cast<bool>(ringed_[table_->Index(r, c)]);
    case ChangeRole:
      return static_cast<qint64>(forbidden ? 0 : page_->Change(r, c));
    case ForbiddenRole:
      return forbidden;
    default:
      return {};
  }
}

QVariant TStepModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (table_ == nullptr || section < 0 || section >= table_->Order) return {};
  const int i = section + 1;
  const bool rows = orientation == Qt::Vertical;
  const bool marked = At(rows ? page_->RowMarks : page_->ColumnMarks, i);
  switch (role) {
    case Qt::DisplayRole: {
      // Row 3, marked and named A, reads "3+ A"; the same column puts the name on a second line
      // under "3+". The names count from 0, and a list shorter than the order leaves the remaining
      // lines with their numbers only.
      QString text = QString::number(i) + (marked ? "+" : "");
      const auto& names = rows ? table_->RowNames : table_->ColumnNames;
      if (names && static_cast<std::size_t>(i) <= names->size())
        text += (rows ? " " : "\n") + Q((*names)[static_cast<std::size_t>(i - 1)]);
      return text;
    }
    case Qt::ToolTipRole:
      return QString(rows ? "Строка %1" : "Столбец %1").arg(i) + (marked ? " (отмечена +)" : "");
    case MarkedRole:
      return marked;
    case RowLineRole:
      // Answered for the row header alone, as the next role is for the column header; the other
      // orientation gets false.
      return rows && At(page_->RowLines, i);
    case ColumnLineRole:
      return !rows && At(page_->ColumnLines, i);
    default:
      return {};
  }
}

// ---- The delegate ----

void TStepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Drawn directly rather than through the style: the table has no selection, icons or
  // check boxes, and at order 200 a move repaints every visible cell.
  const TStepModel& model = *static_cast<const TStepModel*>(index.model());
  // The cast above requires the delegate's table to show a TStepModel directly; a proxy model
  // placed between them would make it invalid.
  const TStepModel::TCellLook look = model.Look(index.row(), index.column());
  painter->save();
  const QRect rect = option.rect;
  if (look.Background.isValid()) painter->fillRect(rect, look.Background);
  const QPoint centre = rect.center();
  const QString text = index.data(Qt::DisplayRole).toString();
  QFont font = option.font;
  font.setBold(look.Star);
  font.setStrikeOut(look.Cross);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text);
  // The text's box with 2 pixels to spare on each side: around a centre at x = 50, a text 20 wide
  // gets a box starting at 38 and 24 wide. The fill behind the number and the ring both use it.
  const QRect textRect(centre.x() - width / 2 - 2, centre.y() - metrics.height() / 2, width + 4, metrics.height());
  if (look.RowLine || look.ColumnLine) {
    painter->setPen(QPen(kLine, 2));
    // QRect::right() is the last pixel inside the cell, so the + 1 carries the line over the edge
    // to meet its continuation in the next cell.
    if (look.RowLine) painter->drawLine(rect.left(), centre.y(), rect.right() + 1, centre.y());
    if (look.ColumnLine) painter->drawLine(centre.x(), rect.top(), centre.x(), rect.bottom() + 1);
  }
  // The number on its own background, over the lines.
  painter->fillRect(textRect, look.Background.isValid() ? look.Background : option.palette.base().color());
  painter->setFont(font);
  painter->setPen(option.palette.text().color());
  painter->drawText(rect, Qt::AlignCenter, text);
  if (look.Ring) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.6));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(textRect.adjusted(-3, -1, 3, 1));
  }
  if (look.Change != 0) {
    QFont small = option.font;
    // Never below 6 points: a 10-point font gives 7, an 8-point one 6 instead of 5.6. A font set
    // in pixels reports -1 and also gets 6.
    small.setPointSizeF(std::max(6.0, option.font.pointSizeF() * 0.7));
    painter->setFont(small);
    painter->setPen(look.Change < 0 ? QColor(0xb0, 0x10, 0x10) : QColor(0x10, 0x80, 0x10));
    painter->drawText(rect.adjusted(0, 1, -2, 0), Qt::AlignRight | Qt::AlignTop,
                      look.Change < 0 ? QStringLiteral("▼") : QStringLiteral("▲"));
  }
  // Undoes the font, pen and antialiasing, which would otherwise carry over to the next cell
  // painted.
  painter->restore();
}

// ---- The window ----

TStepView::TStepView(QWidget* parent)
    : QWidget(parent, Qt::Window),
      MethodBox(new QComboBox(this)),
      StepList(new QListWidget(this)),
      Table(new QTableView(this)),
      Sentence(new QPlainTextEdit(this)),
      FirstButton(new QPushButton("В начало", this)),
      BackButton(new QPushButton("Назад", this)),
      NextButton(new QPushButton("Далее", this)),
      LastButton(new QPushButton("В конец", this)),
      SaveButton(new QPushButton("Сохранить ход решения…", this)),
      model_(new TStepModel(this)),
      report_(new TReportCommand(*this)) {
  setWindowTitle("Ход решения");

  // The method travels as the item's data, so the order of the items can change without touching
  // the code that reads or selects them.
  MethodBox->addItem("классический, как в учебниках", static_cast<int>(TStepMethod::Classic));
  MethodBox->addItem("вариант метода, как его ведёт окно", static_cast<int>(TStepMethod::Window));
  auto* methodLabel = new QLabel("&Метод:", this);
  methodLabel->setBuddy(MethodBox);

  Table->setModel(model_);
  Table->setItemDelegate(new TStepDelegate(Table));
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionMode(QAbstractItemView::NoSelection);
  Table->setShowGrid(true);
  Table->setWordWrap(false);
  // Fixed section sizes: at order 200 the view measures no cell.
  for (QHeaderView* header : {Table->horizontalHeader(), Table->verticalHeader()})
    header->setSectionResizeMode(QHeaderView::Fixed);
  // Row height follows the window's font, as sections are never fitted to their contents.
  Table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);

  Sentence->setReadOnly(true);
  // The text takes focus by a click, so it can be selected, but Tab passes it by.
  Sentence->setFocusPolicy(Qt::ClickFocus);
  Sentence->setMaximumHeight(fontMetrics().lineSpacing() * 7 + 12);

  // Lets the list measure one item instead of all, which counts when a solve has many steps.
  StepList->setUniformItemSizes(true);

  auto* top = new QHBoxLayout;
  top->addWidget(methodLabel);
  top->addWidget(MethodBox);
  top->addStretch();
  top->addWidget(SaveButton);

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(Table, 1);
  rightLayout->addWidget(Sentence);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(StepList);
  splitter->addWidget(right);
  // Only the right side, with the table, grows when the window is widened; the list keeps its
  // width.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({300, 600});

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {FirstButton, BackButton, NextButton, LastButton}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(920, 640);

  // ←, →, Home and End move between steps wherever the focus is in this window.
  auto key = [this](QKeySequence keys, auto go) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, go);
  };
  // Go limits the page to the valid range, so stepping back from the first page or on from the
  // last changes nothing.
  key(QKeySequence(Qt::Key_Left), [this] { Go(Current() - 1); });
  key(QKeySequence(Qt::Key_Right), [this] { Go(Current() + 1); });
  key(QKeySequence(Qt::Key_Home), [this] { Go(0); });
  key(QKeySequence(Qt::Key_End), [this] { Go(Count() - 1); });
  key(QKeySequence::Copy, [this] { QGuiApplication::clipboard()->setText(StepAsText()); });

  connect(FirstButton, &QPushButton::clicked, this, [this] { Go(0); });
  connect(BackButton, &QPushButton::clicked, this, [this] { Go(Current() - 1); });
  connect(NextButton, &QPushButton::clicked, this, [this] { Go(Current() + 1); });
  connect(LastButton, &QPushButton::clicked, this, [this] { Go(Count() - 1); });
  // The one route by which keys, buttons and clicks in the list change the page: they move the
  // current row, and this shows it.
  connect(StepList, &QListWidget::currentRowChanged, this, [this](int row) { ShowPage(row); });
  connect(MethodBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    SetMethod(static_cast<TStepMethod>(MethodBox->itemData(i).toInt()));
  });
  // The button triggers the report command's action, so the button and the shortcut do the same.
  connect(SaveButton, &QPushButton::clicked, report_->Action, &QAction::trigger);
}

// The table and its headers outlive the pages (they are child widgets, destroyed after
// the members) and may still ask the model: it lets go of the pages first.
TStepView::~TStepView() { model_->SetPage(nullptr, 0); }

// Starts over with new numbers while keeping the chosen method. Both records belong to the old
// input and are dropped; each is made again only when its method is asked for.
void TStepView::Open(TStepInput input) {
  input_ = std::move(input);
  records_[0].reset();
  records_[1].reset();
  const TStepMethod method = method_;
  // Set to the other method on purpose: SetMethod returns at once when the method is unchanged and
  // pages exist, and would then leave the old input's pages on show.
  method_ = method == TStepMethod::Classic ? TStepMethod::Window : TStepMethod::Classic;
  SetMethod(method);
}

// Shows the current input by `method`, solving it only the first time that method is chosen; after
// that the kept record is used again.
void TStepView::SetMethod(TStepMethod method) {
  if (method == method_ && pages_) return;
  method_ = method;
  const int m = MethodBox->findData(static_cast<int>(method));
  if (MethodBox->currentIndex() != m) {
    // Without the blocker, moving the box to match would call SetMethod again from its own signal.
    const QSignalBlocker blocker(MethodBox);
    MethodBox->setCurrentIndex(m);
  }
  auto& record = records_[method == TStepMethod::Classic ? 0 : 1];
  if (!record)
    record = std::make_shared<const TStepRecord>(method == TStepMethod::Classic ? RecordClassic(input_)
                                                                                 : RecordWindow(input_));
  // Must come before pages_ is replaced, because the model still points into the old pages.
  model_->SetPage(nullptr, 0);
  pages_ = std::make_unique<TStepPages>(record);
  // The report command shares this record, so a saved report tells the same solve as the one on
  // show.
  report_->Remember(record);

  // The columns as wide as the widest number any table of the solve may hold, measured
  // once, so moving between steps measures nothing.
  TValue widest = 0;
  auto widen = [&widest](const TTableau& t) {
    // A negative number counts as ten times its size to make room for the minus sign: -45 counts
    // as 450, three characters wide.
    for (const TValue v : t.Values) widest = std::max(widest, v < 0 ? -v * 10 : v);
  };
  widen(record->Entered);
  if (record->Converted) widen(*record->Converted);
  widen(record->Final);
  const QFontMetrics metrics(Table->font());
  QFont bold = Table->font();
  bold.setBold(true);
  // Measured in bold and with the "*", as a starred number is drawn; the second width makes room
  // for the largest column number with its "+".
  const int width = std::max(QFontMetrics(bold).horizontalAdvance(Q(NumberText(widest)) + "*") + 22,
                             metrics.horizontalAdvance(QString::number(record->Order) + "+") + 14);
  Table->horizontalHeader()->setDefaultSectionSize(width);
  // Room for the largest row number with its "+" even before the header measures itself.
  Table->verticalHeader()->setMinimumWidth(metrics.horizontalAdvance(QString::number(record->Order) + "+") + 12);

  // Clearing and filling the list would send currentRowChanged while it is being rebuilt. The
  // signals are held back until the end of the method, which is why ShowPage(0) is called
  // directly.
  const QSignalBlocker blocker(StepList);
  StepList->clear();
  QStringList titles;
  for (int i = 0; i < pages_->Count(); ++i) titles << Q(pages_->Page(i).Title);
  StepList->addItems(titles);
  StepList->setCurrentRow(0);
  ShowPage(0);
}

int TStepView::Current() const { return StepList->currentRow(); }

void TStepView::Go(int page) {
  // Also keeps std::clamp from getting an upper bound of -1, below its lower one.
  if (Count() == 0) return;
  // Only moves the row; the list's signal then shows the page, and no signal comes when the row is
  // already current.
  StepList->setCurrentRow(std::clamp(page, 0, Count() - 1));
}

void TStepView::ShowPage(int page) {
  // The list reports row -1 when it has no current item, which is ignored here.
  if (!pages_ || page < 0 || page >= pages_->Count()) return;
  model_->SetPage(pages_.get(), page);
  Sentence->setPlainText(Q(pages_->Page(page).Sentence));
  // Back and forward buttons go grey at their ends, so a record with a single page has all four
  // disabled.
  FirstButton->setEnabled(page > 0);
  BackButton->setEnabled(page > 0);
  NextButton->setEnabled(page + 1 < pages_->Count());
  LastButton->setEnabled(page + 1 < pages_->Count());
}

// The step as tab-separated text, ready to paste into a spreadsheet: title, sentence, a line of
// column headers and then one line per row. Gives an empty text when no page is shown.
QString TStepView::StepAsText() const {
  const int page = Current();
  if (!pages_ || page < 0) return {};
  QString text = Q(pages_->Page(page).Title) + "\n" + Q(pages_->Page(page).Sentence) + "\n";
  const int n = model_->rowCount();
  // Each header is preceded by a tab, leaving the first column free for the row headers. The line
  // break before a column's name becomes a space, or it would split this line in two.
  for (int c = 0; c < n; ++c)
    text += "\t" + model_->headerData(c, Qt::Horizontal).toString().replace('\n', ' ');
  text += "\n";
  for (int r = 0; r < n; ++r) {
    text += model_->headerData(r, Qt::Vertical).toString();
    for (int c = 0; c < n; ++c) {
      const QModelIndex index = model_->index(r, c);
      const QVariant value = index.data(TStepModel::ValueRole);
      // An invalid value marks a forbidden cell, so a marked row 2 holding a starred 0, a
      // forbidden cell and a 5 is written as "2+", "0*", "—" and "5" with tabs between.
      text += "\t" + (value.isValid() ? QString::number(value.toLongLong()) : QStringLiteral("—"));
      if (index.data(TStepModel::StarRole).toBool()) text += "*";
    }
    text += "\n";
  }
  return text;
}
