/*
 * Puts a string grid with fixed cells on top of QTableView. Callers count cells from the top-left
 * corner, fixed ones included, while the Qt model covers only the scrolling cells; indexes are
 * therefore shifted by fixedCols_ and fixedRows_, and fixed cells appear as header texts. Typed
 * text and ClearCells both go through SetCells, which stores into the model and then signals the
 * views, at once or at the outermost EndUpdate. Because keystrokes land in the model immediately,
 * an edit is reported by comparing the cell's text before the editor opened with its text when it
 * closes.
 */
#include "Grids.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>

// ---- TStringGridModel -----------------------------------------------------------------------

TStringGridModel::TStringGridModel(TStringGrid& grid) : grid_(grid) {}

// Gives the dense storage of a cell, allocating the whole block on first use, or null for a cell
// that belongs in sparse_. The block is laid out column by column: cell (2, 3) is at 2 * kDense +
// 3. Negative coordinates must be ruled out by the caller.
std::string* TStringGridModel::Slot(int col, int row) {
  if (col >= kDense || row >= kDense) return nullptr;
  if (dense_.empty()) dense_.resize(std::size_t{kDense} * kDense);
  return &dense_[static_cast<std::size_t>(col) * kDense + static_cast<std::size_t>(row)];
}

// Returns a reference into the store, or to a shared empty text for a cell never written. A later
// write to the cell changes or invalidates it, so copy the text if it must last.
const std::string& TStringGridModel::Text(int col, int row) const {
  static const std::string empty;
  if (col < 0 || row < 0) return empty;
  if (col < kDense && row < kDense) {
    if (dense_.empty()) return empty;
    return dense_[static_cast<std::size_t>(col) * kDense + static_cast<std::size_t>(row)];
  }
  const auto it = sparse_.find({col, row});
  return it == sparse_.end() ? empty : it->second;
}

// Returns true only if the stored text changed, which lets SetCells skip its signals otherwise.
// The grid's current size plays no part, so cells outside it can be written too.
bool TStringGridModel::SetText(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return false;
  if (Text(col, row) == text) return false;
  if (journaling_) {
    bool first;
    if (col < kDense && row < kDense) {
      if (inJournal_.empty()) inJournal_.resize(std::size_t{kDense} * kDense);
      // Relies on inJournal_ handing out a proxy, as std::vector<bool> does, so that setting mark
      // sets the stored bit; with a plain element type it would change only a local copy.
      auto mark = inJournal_[static_cast<std::size_t>(col) * kDense + static_cast<std::size_t>(row)];
      first = !mark;
      mark = true;
    } else {
      first = sparseInJournal_.insert({col, row}).second;
    }
    // Logged before the write below, and only the first time, so the entry holds the text from the
    // start of the journal. A cell going from "a" to "b" to "c" has one entry, with "a".
    if (first) journal_.push_back({col, row, Text(col, row)});
  }
  if (std::string* slot = Slot(col, row)) {
    slot->assign(text);
  } else if (text.empty()) {
    // An empty text is the same as no entry, so sparse_ holds filled cells only.
    sparse_.erase({col, row});
  } else {
    sparse_[{col, row}].assign(text);
  }
  return true;
}

// Pair each call with EndJournal: the marks of logged cells are reset there, not here, and a cell
// still marked would count as already logged.
void TStringGridModel::BeginJournal() {
  journal_.clear();
  journaling_ = true;
}

std::vector<TCellChange> TStringGridModel::EndJournal() {
  journaling_ = false;
  std::vector<TCellChange> changes;
  changes.reserve(journal_.size());
  // Resets the marks of the logged cells only, which spares a pass over the whole dense block.
  for (TJournalEntry& e : journal_) {
    if (e.Col < kDense && e.Row < kDense)
      inJournal_[static_cast<std::size_t>(e.Col) * kDense + static_cast<std::size_t>(e.Row)] = false;
    const std::string& after = Text(e.Col, e.Row);
    // A cell that ended with its starting text, such as "a" to "b" and back to "a", is left out.
    if (after != e.Before) changes.push_back({e.Col, e.Row, std::move(e.Before), after});
  }
  journal_.clear();
  sparseInJournal_.clear();
  return changes;
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and the cells of a table have no children.
  return parent.isValid() ? 0 : grid_.rowCount_ - grid_.fixedRows_;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.colCount_ - grid_.fixedCols_;
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // With one fixed row and one fixed column, the model's cell at row 0, column 0 is the grid's
  // cell (1, 1).
  return ToQString(grid_.Cells(index.column() + grid_.fixedCols_, index.row() + grid_.fixedRows_));
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole) return false;
  // Goes through the grid rather than straight to SetText, so that the revision count and the
  // change signals follow.
  grid_.SetCells(index.column() + grid_.fixedCols_, index.row() + grid_.fixedRows_,
                 ToUtf8(value.toString()));
  return true;
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    if (grid_.fixedRows_ == 0 || section >= columnCount()) return {};
    // Header sections count scrolling columns: with one fixed column, section 2 shows the text of
    // cell (3, 0).
    return ToQString(grid_.Cells(section + grid_.fixedCols_, 0));
  }
  if (grid_.fixedCols_ == 0 || section >= rowCount()) return {};
  return ToQString(grid_.Cells(0, section + grid_.fixedRows_));
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// ---- TCellEditorDelegate ----------------------------------------------------------------------

QWidget* TCellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  // Every change goes into the grid at once.
  auto* model = const_cast<QAbstractItemModel*>(index.model());
  // Uses textEdited, which Qt emits for the user's typing but not for setText, so a text that
  // setEditorData puts in is not written back to the model.
  connect(editor, &QLineEdit::textEdited, editor,
          [model, cell = QPersistentModelIndex(index)](const QString& text) {
            // The persistent index follows its cell when rows or columns come and go, and turns
            // invalid if the cell is removed while the editor is open.
            if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
          });
  return editor;
}

void TCellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The grid tells the editor of every change, its own keystrokes included: leave the
  // editor (and its cursor) alone unless a command wrote a different text.
  auto* line = static_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (line->text() != text) line->setText(text);
}

void TCellEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  const auto* grid = qobject_cast<const TStringGrid*>(parent());
  // Within a selected block the current cell is drawn unselected, which shows where typing will
  // go.
  if (grid && index == grid->currentIndex() && (o.state & QStyle::State_Selected)) {
    o.state &= ~QStyle::State_Selected;
    painter->fillRect(o.rect, o.palette.brush(QPalette::Base));  // over the view's highlight
  }
  QStyledItemDelegate::paint(painter, o, index);
}

bool TCellEditorDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      auto* editor = static_cast<QWidget*>(object);
      const bool forward =
          key == Qt::Key_Tab && !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
      // The base class would open the next cell's editor on Tab. Here the text is committed, the
      // editor closed without a hint and the focus moved out of the grid. Shift+Tab counts as
      // backward whether it arrives as Backtab or as Tab with Shift.
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      if (auto* grid = qobject_cast<TStringGrid*>(parent())) grid->focusNextPrevChild(forward);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// ---- The fixed cells ---------------------------------------------------------------------------

namespace {

// A header whose every section is drawn with its dividing lines: the style leaves out the
// line after the last section, where a grid's last fixed cell has one like the others.
class TFixedCellsHeader : public QHeaderView {
 public:
  using QHeaderView::QHeaderView;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->position == QStyleOptionHeader::End) option->position = QStyleOptionHeader::Middle;
    if (option->position == QStyleOptionHeader::OnlyOneSection)
      option->position = QStyleOptionHeader::Beginning;
  }
};

}  // namespace

// ---- TStringGrid ---------------------------------------------------------------------------------

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent),
      colWidths_(static_cast<std::size_t>(colCount_), DefaultColWidth),
      model_(*this),
      delegate_(this) {
  setHorizontalHeader(new TFixedCellsHeader(Qt::Horizontal, this));
  setVerticalHeader(new TFixedCellsHeader(Qt::Vertical, this));
  setModel(&model_);
  setItemDelegate(&delegate_);
  // Tab leaves the grid for the next control instead of stepping through the cells.
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // A click on the corner would otherwise select the whole grid.
  setCornerButtonEnabled(false);
  setWordWrap(false);
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setSectionsMovable(false);
    h->setMinimumSectionSize(1);
    // Beyond the last cell the grid shows its own background, not the header's.
    QPalette p = h->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    h->setPalette(p);
    h->viewport()->setAutoFillBackground(true);
    h->viewport()->setBackgroundRole(QPalette::Window);
  }
  // The view's corner button stands on the top-left fixed cell; it is drawn here as a
  // fixed cell with its dividing line, not as a lone header section without one.
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  // QTableView has no public accessor for this button, so it is looked up among the direct
  // children, and the grid works without it if none is found.
  if (corner_) corner_->installEventFilter(this);
  horizontalHeader()->setFixedHeight(DefaultRowHeight);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
  ApplyHeaders();
  ApplyWidths();
  SetCurrentCell(fixedCols_, fixedRows_);
}

std::string TStringGrid::Cells(int col, int row) const { return model_.Text(col, row); }

void TStringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return;
  if (!model_.SetText(col, row, text)) return;
  // Counts real changes, those to cells outside the current size included.
  ++revision_;
  if (col >= colCount_ || row >= rowCount_) return;  // hidden until the grid grows back
  // Only a note is kept here; the outermost EndUpdate signals the whole grid once.
  if (updating_ > 0) {
    updatePending_ = true;
    return;
  }
  if (row < fixedRows_) {
    // A cell fixed in both directions, such as (0, 0), belongs to no header section, so nothing is
    // signalled for it.
    if (col >= fixedCols_)
      emit model_.headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
  } else if (col < fixedCols_) {
    emit model_.headerDataChanged(Qt::Vertical, row - fixedRows_, row - fixedRows_);
  } else {
    const QModelIndex index = IndexOf(col, row);
    emit model_.dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  }
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == rowCount_) return;
  // Read before the model changes, because removing rows or resetting the model moves or clears
  // the view's current cell.
  const int col = Col(), row = Row();
  // At least one row must scroll, so the fixed rows give way: with 2 fixed rows, a count of 2
  // leaves 1 fixed. That shifts the meaning of every model row, which calls for a full reset.
  if (count <= fixedRows_) {
    model_.beginResetModel();
    fixedRows_ = count - 1;
    rowCount_ = count;
    model_.endResetModel();
  } else if (count > rowCount_) {
    // Growing from 6 to 8 rows with 1 fixed inserts model rows 5 to 6. The new count must be set
    // between the begin and end calls, as rowCount() reads it.
    model_.beginInsertRows({}, rowCount_ - fixedRows_, count - fixedRows_ - 1);
    rowCount_ = count;
    model_.endInsertRows();
  } else {
    // Only the view loses these rows: their texts stay in the store and show again when the grid
    // grows back.
    model_.beginRemoveRows({}, count - fixedRows_, rowCount_ - fixedRows_ - 1);
    rowCount_ = count;
    model_.endRemoveRows();
  }
  ApplyHeaders();
  ApplyWidths();
  SetCurrentCell(std::clamp(col, fixedCols_, colCount_ - 1), std::clamp(row, fixedRows_, rowCount_ - 1));
}

void TStringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == colCount_) return;
  const int col = Col(), row = Row();
  // Columns cut off lose their widths; new columns take the default.
  colWidths_.resize(static_cast<std::size_t>(count), DefaultColWidth);
  // As with rows, one column must keep scrolling, and a changed number of fixed columns needs a
  // reset because it shifts the model's columns.
  if (count <= fixedCols_) {
    model_.beginResetModel();
    fixedCols_ = count - 1;
    colCount_ = count;
    model_.endResetModel();
  } else if (count > colCount_) {
    model_.beginInsertColumns({}, colCount_ - fixedCols_, count - fixedCols_ - 1);
    colCount_ = count;
    model_.endInsertColumns();
  } else {
    model_.beginRemoveColumns({}, count - fixedCols_, colCount_ - fixedCols_ - 1);
    colCount_ = count;
    model_.endRemoveColumns();
  }
  ApplyHeaders();
  ApplyWidths();
  // The current cell stays where it was if it still exists; otherwise it moves to the nearest
  // scrolling cell.
  SetCurrentCell(std::clamp(col, fixedCols_, colCount_ - 1), std::clamp(row, fixedRows_, rowCount_ - 1));
}

void TStringGrid::ClearCells() {
  // The cells are listed first because SetCells with an empty text erases entries from sparse_,
  // which would invalidate an iterator over it. Cells outside the current size are cleared as
  // well.
  std::vector<std::pair<int, int>> filled;
  for (std::size_t i = 0; i < model_.dense_.size(); ++i) {
    // Undoes Slot's numbering: the quotient by kDense is the column and the remainder the row.
    if (!model_.dense_[i].empty())
      filled.emplace_back(static_cast<int>(i / TStringGridModel::kDense),
                          static_cast<int>(i % TStringGridModel::kDense));
  }
  for (const auto& [cell, text] : model_.sparse_) filled.push_back(cell);
  BeginUpdate();
  for (const auto& [col, row] : filled) SetCells(col, row, "");
  EndUpdate();
}

void TStringGrid::BeginUpdate() { ++updating_; }

void TStringGrid::EndUpdate() {
  // Calls nest, and only the outermost one signals, provided a cell within the grid changed. A
  // call without a matching BeginUpdate does nothing.
  if (updating_ == 0 || --updating_ > 0 || !updatePending_) return;
  updatePending_ = false;
  // The size is read now, so a grid resized during the update signals its present range.
  const int rows = model_.rowCount(), cols = model_.columnCount();
  if (rows > 0 && cols > 0)
    emit model_.dataChanged(model_.index(0, 0), model_.index(rows - 1, cols - 1),
                            {Qt::DisplayRole, Qt::EditRole});
  if (cols > 0) emit model_.headerDataChanged(Qt::Horizontal, 0, cols - 1);
  if (rows > 0) emit model_.headerDataChanged(Qt::Vertical, 0, rows - 1);
}

TGridShape TStringGrid::Shape() const {
  return {colCount_, rowCount_, fixedCols_, fixedRows_, colWidths_};
}

void TStringGrid::SetShape(const TGridShape& shape) {
  if (shape == Shape()) return;
  const int col = Col(), row = Row();
  model_.beginResetModel();
  // The counts come first because they limit the fixed cells: 0 columns with 1 fixed becomes 1
  // column with none fixed. This keeps one scrolling row and column, as the clamps below require.
  colCount_ = std::max(shape.ColCount, 1);
  rowCount_ = std::max(shape.RowCount, 1);
  fixedCols_ = std::clamp(shape.FixedCols, 0, colCount_ - 1);
  fixedRows_ = std::clamp(shape.FixedRows, 0, rowCount_ - 1);
  colWidths_ = shape.ColWidths;
  // A shape may bring too few or too many widths; colWidths_ must hold exactly one per column,
  // since ApplyHeaders and ApplyWidths index it unchecked.
  colWidths_.resize(static_cast<std::size_t>(colCount_), DefaultColWidth);
  model_.endResetModel();
  ApplyHeaders();
  ApplyWidths();
  SetCurrentCell(std::clamp(col, fixedCols_, colCount_ - 1), std::clamp(row, fixedRows_, rowCount_ - 1));
}

void TStringGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  colWidths_[static_cast<std::size_t>(col)] = width;
  // Needed as well as ApplyWidths, because column 0, when fixed, is the vertical header and takes
  // its width there.
  ApplyHeaders();
  ApplyWidths();
}

int TStringGrid::Col() const {
  const QModelIndex i = currentIndex();
  // Without a current cell the answer is the first scrolling column, so callers get a usable
  // position.
  return i.isValid() ? i.column() + fixedCols_ : fixedCols_;
}

int TStringGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + fixedRows_ : fixedRows_;
}

void TStringGrid::SetCurrentCell(int col, int row) {
  const QModelIndex index = IndexOf(col, row);
  // A fixed or outside cell gives an invalid index and changes nothing. The cell that is already
  // current is left alone too, so a selected block survives.
  if (index.isValid() && index != currentIndex()) setCurrentIndex(index);
}

TGridRect TStringGrid::Selection() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return {Col(), Row(), Col(), Row()};
  // The starting values lie outside the grid, so the first range replaces them; several ranges
  // give the rectangle around them all. With one fixed row and column, model columns 2 to 3 in
  // rows 0 to 1 give {3, 1, 4, 2}.
  int left = colCount_, top = rowCount_, right = -1, bottom = -1;
  for (const QItemSelectionRange& r : selection) {
    left = std::min(left, r.left() + fixedCols_);
    top = std::min(top, r.top() + fixedRows_);
    right = std::max(right, r.right() + fixedCols_);
    bottom = std::max(bottom, r.bottom() + fixedRows_);
  }
  return {left, top, right, bottom};
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // The text before the edit: the key that opens an editor is typed into it at once.
  const bool wasEditing = state() == EditingState;
  const int col = index.column() + fixedCols_, row = index.row() + fixedRows_;
  // Copied before the base call, which may already put the first typed character into the cell.
  std::string before = index.isValid() ? Cells(col, row) : std::string();
  if (!QTableView::edit(index, trigger, event)) return false;
  // A repeated call for the cell being edited keeps the first record, since the text by now is
  // half typed. For another cell the earlier edit is reported before the new one is recorded.
  if (!editOpen_ || !wasEditing || editing_ != QPersistentModelIndex(index)) {
    FinishEdit();
    editOpen_ = true;
    editing_ = index;
    editCol_ = col;
    editRow_ = row;
    editBefore_ = std::move(before);
  }
  return true;
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The edit ends before the view may open the next cell's editor.
  const std::optional<TCellChange> change = TakeEdit();
  QTableView::closeEditor(editor, hint);
  // Told last, when the view has finished closing the editor, so the handler does not run in the
  // middle of that.
  if (change) TellEdit(*change);
}

std::optional<TCellChange> TStringGrid::TakeEdit() {
  if (!editOpen_) return std::nullopt;
  // Cleared first, so that one edit is taken only once even if closeEditor and FinishEdit both ask
  // for it.
  editOpen_ = false;
  editing_ = QPersistentModelIndex();
  // The text after the edit is read from the grid itself, where the delegate has put each
  // keystroke.
  TCellChange change{editCol_, editRow_, std::move(editBefore_), Cells(editCol_, editRow_)};
  editBefore_.clear();
  return change;
}

void TStringGrid::TellEdit(const TCellChange& change) {
  // Opening and closing an editor without a net change reports nothing.
  if (change.Before != change.After && OnCellEdited)
    DispatchEvent([&] { OnCellEdited(this, change); });
}

void TStringGrid::FinishEdit() {
  if (const std::optional<TCellChange> change = TakeEdit()) TellEdit(*change);
}

void TStringGrid::CommitEdit() {
  if (!editOpen_) return;
  // indexWidget also finds an open editor. If the cell was removed meanwhile, the index is invalid
  // and there is no editor to close, but the edit is still reported.
  QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
  if (editor) {
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  } else {
    FinishEdit();
  }
}

void TStringGrid::PopupAtCurrentCell() {
  const QRect cell = visualRect(currentIndex());
  // If no cell is current, the menu opens at the viewport's top-left corner.
  popupMenu_->popup(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)));
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  // The menu key and Shift+F10 open the grid's menu under the current cell.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (popupMenu_ && ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                     (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier))) {
    event->accept();
    PopupAtCurrentCell();
    return;
  }
  if (OnKeyDown) {
    // Qt's codes for letters and digits equal the capital letter or digit itself, so handlers can
    // compare with 'A' or '0'.
    int key = event->key();
    TShiftState shift = TShiftState::None;
    if (event->modifiers() & Qt::ShiftModifier) shift = shift | TShiftState::Shift;
    if (event->modifiers() & Qt::ControlModifier) shift = shift | TShiftState::Ctrl;
    if (event->modifiers() & Qt::AltModifier) shift = shift | TShiftState::Alt;
    // The platform's paste and copy keys arrive as Ctrl+V and Ctrl+C, whatever the
    // keyboard layout (with a Cyrillic layout the key itself is not Qt::Key_V).
    if (event->matches(QKeySequence::Paste)) {
      key = 'V';
      // Replaces the real modifiers: where Shift+Insert is a paste key, the handler still sees
      // Ctrl+V.
      shift = TShiftState::Ctrl;
    } else if (event->matches(QKeySequence::Copy)) {
      key = 'C';
      shift = TShiftState::Ctrl;
    }
    DispatchEvent([&] { OnKeyDown(this, key, shift); });
    // The handler took the key, so the view neither moves the current cell nor opens an editor.
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

// The right button opens the menu where it is pressed; the menu key opens it under the
// current cell.
void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (!popupMenu_) {
    QTableView::contextMenuEvent(event);
    return;
  }
  event->accept();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    PopupAtCurrentCell();
  } else {
    popupMenu_->popup(event->globalPos());
  }
}

bool TStringGrid::eventFilter(QObject* object, QEvent* event) {
  if (object == corner_ && event->type() == QEvent::Paint) {
    QStyleOptionHeader option;
    option.initFrom(corner_);
    // Replaces the state initFrom took from the button, so hovering or pressing does not change
    // the cell's look.
    option.state = QStyle::State_Raised;
    if (isEnabled()) option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow()) option.state |= QStyle::State_Active;
    option.rect = corner_->rect();
    option.orientation = Qt::Horizontal;
    option.position = QStyleOptionHeader::Beginning;
    QPainter painter(corner_);
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
    // Reporting the paint event as handled keeps the button from drawing itself over the cell.
    return true;
  }
  return QTableView::eventFilter(object, event);
}

// A cell whose text is wider than its column shows the whole text as a tooltip; one that
// fits shows none.
bool TStringGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
  // The text's width with the margins the style gives an item's text on either side.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // With a margin of 3 in a cell 63 pixels wide, a text of 57 pixels fits and one of 58 gets the
  // tooltip. No cell under the mouse gives an empty text, which ends the test early.
  if (text.isEmpty() || fontMetrics().horizontalAdvance(text) + 2 * margin <= visualRect(index).width()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
  return true;
}

void TStringGrid::ApplyHeaders() {
  horizontalHeader()->setVisible(fixedRows_ > 0);
  verticalHeader()->setVisible(fixedCols_ > 0);
  // The vertical header stands for column 0, so it takes that column's width.
  if (fixedCols_ > 0) verticalHeader()->setFixedWidth(colWidths_[0]);
}

void TStringGrid::ApplyWidths() {
  // Starts after the fixed columns, which the view does not have as columns of its own.
  for (int c = fixedCols_; c < colCount_; ++c)
    setColumnWidth(c - fixedCols_, colWidths_[static_cast<std::size_t>(c)]);
}

QModelIndex TStringGrid::IndexOf(int col, int row) const {
  // Fixed cells and cells outside the grid have no model index. With one fixed row and column,
  // cell (3, 2) becomes model row 1, column 2.
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return {};
  return model_.index(row - fixedRows_, col - fixedCols_);
}
