// "Ход решения": a window of its own beside the main one that shows a solve step by step,
// by the classic method of the textbooks or by the window's own variant.
//
// It solves the problem it is given once per method (RecordClassic, RecordWindow) and
// shows the record's pages (StepPages.h): the list of steps, the current step's table
// and its sentence. The table is one QTableView on one model (TStepModel) whose data
// roles carry what is drawn in each cell: the number, a star or a crossed zero, the lines
// through its row and column, a ring, the change of the step (▼ falls, ▲ rises); a
// delegate (TStepDelegate) draws them. Moving to another step resets that model, so no
// widget is made per cell. The window changes neither the grid nor the solver's matrices.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>
#include <vector>

#include "StepPages.h"
#include "StepRecord.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TReportCommand;

class TStepModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TRole {
    ValueRole = Qt::UserRole + 1,  // the number (qint64); invalid on a forbidden cell
    StarRole,                      // bool: a starred (assigned, independent) zero
    CrossRole,                     // bool: a crossed zero of the window's method
    RowLineRole,                   // bool: a line runs through the cell's row
    ColumnLineRole,                // bool: a line runs through the cell's column
    RingRole,                      // bool: the cell is ringed
    ChangeRole,                    // qint64: how much the step changes the cell (< 0 falls)
    ForbiddenRole,                 // bool
    MarkedRole,                    // header only: bool, the row or column is marked "+"
  };

  explicit TStepModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Shows page `page` of `pages` (null: nothing), in one reset of the model.
  void SetPage(const TStepPages* pages, int page);

  // What the delegate draws in a cell (row and column from 0), all at once: the same as
  // the roles say.
  struct TCellLook {
    bool Forbidden = false;
    bool Star = false;
    bool Cross = false;
    bool RowLine = false;
    bool ColumnLine = false;
    bool Ring = false;
    TValue Change = 0;
    QColor Background;  // invalid: the table's own
  };
  TCellLook Look(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const TStepPage* page_ = nullptr;
  const TTableau* table_ = nullptr;
  std::vector<bool> ringed_;  // laid out as the table
};

// Draws a cell of the step table: its background, its text (bold with a star after a
// starred zero, a crossed zero struck through), the lines through its row and column,
// the ring, and ▼ or ▲ in its corner where the step changes it.
class TStepDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TStepView : public QWidget {
  Q_OBJECT
 public:
  explicit TStepView(QWidget* parent = nullptr);
  ~TStepView() override;

  // Solves `input` by the method chosen (the classic one at first) and shows its first
  // step. An earlier problem's records are dropped.
  void Open(TStepInput input);
  // Shows the solve by `method`, solving by it the first time; the first step.
  void SetMethod(TStepMethod method);
  TStepMethod Method() const { return method_; }
  // Shows page `page` (clamped to the pages there are).
  void Go(int page);
  int Current() const;
  int Count() const { return pages_ ? pages_->Count() : 0; }

  const TStepRecord& Record() const { return pages_->Record(); }
  const TStepPages& Pages() const { return *pages_; }
  const TStepModel& Model() const { return *model_; }
  // The current step as text: its title, its sentence and its table as tab-separated
  // lines (row and column numbers first); what Ctrl+C copies.
  QString StepAsText() const;
  // "Сохранить ход решения…": the report of the method shown.
  TReportCommand& Report() { return *report_; }

  QComboBox* const MethodBox;
  QListWidget* const StepList;
  QTableView* const Table;
  QPlainTextEdit* const Sentence;
  QPushButton* const FirstButton;
  QPushButton* const BackButton;
  QPushButton* const NextButton;
  QPushButton* const LastButton;
  QPushButton* const SaveButton;

 private:
  void ShowPage(int page);

  TStepInput input_;
  TStepMethod method_ = TStepMethod::Classic;
  std::shared_ptr<const TStepRecord> records_[2];  // by method, each solved once
  std::unique_ptr<TStepPages> pages_;
  TStepModel* model_;
  TReportCommand* report_;
};
