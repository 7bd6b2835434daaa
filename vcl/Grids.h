// The string grid: a table of texts addressed column first, with an optional fixed
// header row and column.
//
// The texts live in the grid's own cell store, apart from the row and column counts:
// shrinking the grid hides texts without erasing them, and growing it shows them again.
// The view sees them through TStringGridModel. While FixedRows (FixedCols) is 1, row 0
// (column 0) is drawn as the view's horizontal (vertical) header: in the button-face
// colour, not editable, and never scrolled away. Once a count falls to 1 the fixed count
// drops to 0 and the header is gone for good; row 0 and column 0 are then ordinary cells.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QPersistentModelIndex>
#include <QTableView>

class QMenu;

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes.h"

class TStringGrid;

// One cell's text before and after a change.
struct TCellChange {
  int Col, Row;
  std::string Before, After;
};

// The grid's cell texts and the model of its non-fixed cells: model row i, column j is
// grid row i + FixedRows, column j + FixedCols. The header data are the fixed cells'
// texts. Every text the grid holds lives here, shown or hidden; views and commands read
// and write them through Text and SetText.
class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TStringGridModel(TStringGrid& grid);

  const std::string& Text(int col, int row) const;
  // Stores the text; returns false when the cell already held it.
  bool SetText(int col, int row, std::string_view text);

  // Between the two calls every changed cell is noted with its first and its last text:
  // what an undo of the change needs. Cells changed back to their first text are left out.
  void BeginJournal();
  std::vector<TCellChange> EndJournal();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  friend class TStringGrid;
  TStringGrid& grid_;
  // The cells a grid of order up to 200 uses (and some to spare) in one flat array,
  // column by column; any other cell in a map. A paste of order 200 then stores its
  // 40000 texts without a node each.
  static constexpr int kDense = 256;
  std::string* Slot(int col, int row);
  std::vector<std::string> dense_;
  std::map<std::pair<int, int>, std::string> sparse_;

  struct TJournalEntry {
    int Col, Row;
    std::string Before;
  };
  bool journaling_ = false;
  std::vector<TJournalEntry> journal_;  // each changed cell once, with its first text
  std::vector<bool> inJournal_;         // dense cells already in the journal
  std::set<std::pair<int, int>> sparseInJournal_;
};

// Opens a one-line editor on a cell and stores its text in the grid at every change,
// so a command reads what is typed while the editor is still open. Tab and Backtab
// close the editor and leave the grid for the next control.
class TCellEditorDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  // The current cell shows in the cells' colours with a focus frame, like a cell that is
  // not selected; the other cells of a selected block show highlighted.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

struct TGridRect {
  int Left, Top, Right, Bottom;  // columns Left..Right, rows Top..Bottom, inclusive
};

// The grid's counts and column widths: what a change of the order changes.
struct TGridShape {
  int ColCount, RowCount, FixedCols, FixedRows;
  std::vector<int> ColWidths;
  bool operator==(const TGridShape&) const = default;
};

class TStringGrid : public QTableView, public TObject {
  Q_OBJECT
 public:
  static constexpr int DefaultColWidth = 64;
  static constexpr int DefaultRowHeight = 24;

  explicit TStringGrid(QWidget* parent);

  // Cell texts, UTF-8, column first. A cell never written reads as the empty text.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, std::string_view text);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // A count below 1 is taken as 1; setting the current count does nothing. When the new
  // count is not above the fixed count, the fixed count first drops to the new count - 1.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }

  int ColWidths(int col) const { return colWidths_.at(static_cast<std::size_t>(col)); }
  void SetColWidths(int col, int width);

  // The current cell, and the selected block (the current cell alone when nothing else is).
  int Col() const;
  int Row() const;
  void SetCurrentCell(int col, int row);
  TGridRect Selection() const;

  // Empties every cell, shown or hidden, header cells included: a new matrix keeps nothing
  // of the one before, not even the texts that a smaller order had hidden.
  void ClearCells();

  // Many writes shown at once: between BeginUpdate and the matching EndUpdate, SetCells
  // stores texts without telling the view; EndUpdate then tells it once. A block of
  // order 200 is then one repaint instead of 40000 notices.
  void BeginUpdate();
  void EndUpdate();

  // The counts, fixed counts and widths as they stand, and all of them set back at once
  // (an undo of a change of the order: the header too comes back).
  TGridShape Shape() const;
  void SetShape(const TGridShape& shape);

  // The menu the right mouse button, the menu key and Shift+F10 open over the grid (none
  // when null).
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
  QMenu* PopupMenu() const { return popupMenu_; }

  // Counts every change of a cell's text, by any road: a result computed from the
  // texts belongs to them while the count stands where it stood then.
  unsigned long long Revision() const { return revision_; }

  // Closes an open cell editor, keeping what was typed (OnCellEdited then tells it).
  void CommitEdit();

  TKeyEvent OnKeyDown;
  // A cell editor closed on a text other than the one it opened on: one edit, whatever
  // number of keys it took.
  std::function<void(TObject* Sender, const TCellChange& change)> OnCellEdited;

  TStringGridModel& Model() { return model_; }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  friend class TStringGridModel;
  friend class TCellEditorDelegate;
  void ApplyHeaders();
  void ApplyWidths();
  QModelIndex IndexOf(int col, int row) const;
  void PopupAtCurrentCell();
  void FinishEdit();
  std::optional<TCellChange> TakeEdit();
  void TellEdit(const TCellChange& change);

  unsigned long long revision_ = 0;
  // The cell an open editor edits, and its text when the editor opened.
  bool editOpen_ = false;
  QPersistentModelIndex editing_;
  int editCol_ = 0, editRow_ = 0;
  std::string editBefore_;

  int updating_ = 0;       // nesting of BeginUpdate
  bool updatePending_ = false;
  QMenu* popupMenu_ = nullptr;
  int colCount_ = 5, rowCount_ = 5;
  int fixedCols_ = 1, fixedRows_ = 1;
  std::vector<int> colWidths_;
  QWidget* corner_ = nullptr;  // the top-left fixed cell, where both headers meet
  TStringGridModel model_;
  TCellEditorDelegate delegate_;
};
