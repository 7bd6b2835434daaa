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
#include <QTableView>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes.h"

class TStringGrid;

// The model of the non-fixed cells: model row i, column j is grid row i + FixedRows,
// column j + FixedCols. The header data are the fixed cells' texts.
class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TStringGridModel(TStringGrid& grid);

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

  TKeyEvent OnKeyDown;

  TStringGridModel& Model() { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  friend class TStringGridModel;
  friend class TCellEditorDelegate;
  void ApplyHeaders();
  void ApplyWidths();
  QModelIndex IndexOf(int col, int row) const;

  std::map<std::pair<int, int>, std::string> cells_;
  int colCount_ = 5, rowCount_ = 5;
  int fixedCols_ = 1, fixedRows_ = 1;
  std::vector<int> colWidths_;
  QWidget* corner_ = nullptr;  // the top-left fixed cell, where both headers meet
  TStringGridModel model_;
  TCellEditorDelegate delegate_;
};
