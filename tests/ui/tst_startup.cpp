// The main window as start-up leaves it: layout, texts that fit, initial state, tab
// order, and the icon.
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include "WindowFixture.h"

// Checks the main window in the state start-up leaves it, before any matrix is entered. The tests
// read the global Form1 and its named controls, comparing geometry, texts, fonts and grid settings
// with fixed values, or sending Tab keys and following the focus widget. init opens a window and
// cleanup closes it around each test function and each data row, so a test may enable buttons,
// move the choice or resize without spoiling the next. The icon test stands apart: it reads the
// image at MAINICON_PATH and needs no control.
class TStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  void controlsWhereLaidOut_data();
  void controlsWhereLaidOut();
  void initialState();
  void textsFitTheirControls();
  void tabOrder();
  void tabEntersTheGroupAtItsCheckedButton_data();
  void tabEntersTheGroupAtItsCheckedButton();
  void resizingMovesNothing();
  void icon();
};

// Rectangles are in the form's own coordinates, as x, y, width, height. Neighbours are close:
// Edit1 covers x 192 to 232 and Button1 starts at 234, so one pixel lies between them, and
// widening either by a few pixels would make them overlap.
void TStartupTest::controlsWhereLaidOut_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::newRow("grid across the top") << "StringGrid1" << QRect(0, 0, 481, 273) << "";
  QTest::newRow("problem type, left") << "RadioGroup1" << QRect(0, 280, 185, 105) << "Тип задачи";
  QTest::newRow("caption of the order box") << "Label1" << QRect(192, 284, 89, 45)
                                            << "Размерность квадратной матрици";
  QTest::newRow("order box") << "Edit1" << QRect(192, 328, 41, 21) << "6";
  QTest::newRow("OK beside it") << "Button1" << QRect(234, 328, 31, 21) << "OK";
  QTest::newRow("accept, bottom left") << "BitBtn3" << QRect(192, 360, 121, 25)
                                       << "Принять настройки";
  QTest::newRow("calculate") << "BitBtn1" << QRect(320, 360, 75, 25) << "Расчёт";
  QTest::newRow("display, bottom right") << "BitBtn2" << QRect(400, 360, 75, 25) << "Заценить";
}

void TStartupTest::controlsWhereLaidOut() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  auto* w = Form1->findChild<QWidget*>(name);
  QVERIFY(w);
  QCOMPARE(w->geometry(), geometry);
  // Checked apart from the exact rectangle, because a control can sit at its right place and still
  // be cut off if the form itself is too small.
  QVERIFY(Form1->rect().contains(w->geometry()));
  QString shown;
  // The control's kind decides where its text is read from. The grid matches none of the four
  // casts, so its text stays a null QString, which compares equal to the "" in its row.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) shown = e->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
  QCOMPARE(shown, text);
}

void TStartupTest::initialState() {
  QCOMPARE(Form1->windowTitle(), QString("Form1"));
  QCOMPARE(Form1->pos(), QPoint(190, 105));
  TStringGrid* g = Form1->StringGrid1;
  QCOMPARE(g->ColCount(), 7);
  QCOMPARE(g->RowCount(), 7);
  QCOMPARE(g->FixedCols(), 1);
  QCOMPARE(g->FixedRows(), 1);
  QList<int> widths;
  // ColWidths counts the fixed column as 0, while the view's own columnWidth starts at the first
  // editable column; the 70 at index 1 here is therefore the same width as columnWidth(0) below.
  for (int c = 0; c < 7; ++c) widths << g->ColWidths(c);
  QCOMPARE(widths, (QList<int>{64, 70, 64, 64, 64, 64, 64}));
  QCOMPARE(g->verticalHeader()->width(), 64);  // column 0, the header column
  QCOMPARE(g->columnWidth(0), 70);              // column 1
  QCOMPARE(g->horizontalHeader()->height(), 24);
  QCOMPARE(g->rowHeight(0), 24);
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 7; ++r) QCOMPARE(CellText(c, r), QString());
  QCOMPARE(g->Model().rowCount(), 6);  // 36 editable cells
  QCOMPARE(g->Model().columnCount(), 6);
  // Index (5, 5) is the last cell of the 6 by 6 model, the one lost first if the model were a row
  // or column short.
  QVERIFY(g->Model().flags(g->Model().index(5, 5)) & Qt::ItemIsEditable);
  QVERIFY(g->editTriggers() & QAbstractItemView::AnyKeyPressed);
  QCOMPARE(g->selectionMode(), QAbstractItemView::ContiguousSelection);
  // With this on, Tab would step from cell to cell inside the grid and not reach the next control;
  // the tab order tests depend on it being off.
  QVERIFY(!g->tabKeyNavigation());

  QVERIFY(Form1->RadioGroup1->Buttons(0)->Checked());
  QVERIFY(!Form1->RadioGroup1->Buttons(1)->Checked());
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
  QCOMPARE(Form1->RadioGroup1->Buttons(0)->text(), QString("задача на максимум"));
  QCOMPARE(Form1->RadioGroup1->Buttons(1)->text(), QString("задача на минимум"));
  QCOMPARE(QString::fromStdString(Form1->Edit1->Text()), QString("6"));
  QVERIFY(!Form1->BitBtn1->Enabled());
  QVERIFY(!Form1->BitBtn2->Enabled());
  QVERIFY(Form1->BitBtn3->Enabled());
  QVERIFY(Form1->Button1->Enabled());
  QVERIFY(Form1->Label1->wordWrap());
  // The order 6 in the box plus the header line, the same 7 as ColCount and RowCount.
  QCOMPARE(MatrixBound, 7);
  QCOMPARE(QApplication::focusWidget(), g);
  QCOMPARE(g->Col(), 1);
  QCOMPARE(g->Row(), 1);
  QCOMPARE(Application->MainForm() != nullptr, true);
}

// Every text measured in the window's font against the control that shows it.
void TStartupTest::textsFitTheirControls() {
  const QFont font = Form1->font();
  // QFont gives -1 here when its size was set in points, so this also requires a size fixed in
  // pixels, which does not vary with the screen's DPI.
  QCOMPARE(font.pixelSize(), 11);
  QCOMPARE(QFontInfo(font).family(), QString("DejaVu Sans"));  // not a fallback font
  const QFontMetrics fm(font);
  // Buttons: the text and a margin of 3 pixels a side within the button.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(Form1->BitBtn1),
                             static_cast<QAbstractButton*>(Form1->BitBtn2),
                             static_cast<QAbstractButton*>(Form1->BitBtn3),
                             static_cast<QAbstractButton*>(Form1->Button1)}) {
    // The widths below are measured with the window's font, so they would say nothing about a
    // button that had a font of its own.
    QCOMPARE(b->font(), font);
    QVERIFY2(fm.horizontalAdvance(b->text()) + 6 <= b->width(), qPrintable(b->text()));
    QVERIFY2(fm.height() <= b->height(), qPrintable(b->text()));
  }
  // Radio buttons: indicator, spacing and text, within the group's frame.
  TRadioGroup* group = Form1->RadioGroup1;
  for (int i = 0; i < group->Count(); ++i) {
    QRadioButton* b = group->Buttons(i);
    QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
    // QRect::right() is left + width - 1, hence the strict comparison: in a group 185 wide the
    // last column of pixels is 184.
    QVERIFY2(b->geometry().right() < group->width(), qPrintable(b->text()));
    QVERIFY2(b->geometry().bottom() < group->height(), qPrintable(b->text()));
  }
  QVERIFY(fm.horizontalAdvance(group->title()) + 16 <= group->width());
  // The label wraps within its width and its lines within its height.
  TLabel* label = Form1->Label1;
  // The height of 1000 leaves room for as many lines as the wrapping needs, so the result is the
  // text's real height, to be held against the label's 45.
  const QRect wrapped =
      fm.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
  QVERIFY2(wrapped.width() <= label->width(), qPrintable(QString::number(wrapped.width())));
  QVERIFY2(wrapped.height() <= label->height(), qPrintable(QString::number(wrapped.height())));
  // Word wrap breaks between words, so one word wider than the label's 89 pixels would stick out;
  // testing each word names the culprit.
  for (const QString& word : label->text().split(' '))
    QVERIFY2(fm.horizontalAdvance(word) <= label->width(), qPrintable(word));
  // The order box shows a three-digit order.
  QVERIFY(fm.horizontalAdvance("200") + 6 <= Form1->Edit1->width());
}

void TStartupTest::tabOrder() {
  QStringList visited;
  QWidget* w = QApplication::focusWidget();
  // Five stops and a sixth step that must be the grid again, which proves that the tab chain
  // closes.
  for (int i = 0; i < 6; ++i) {
    auto* radio = qobject_cast<QRadioButton*>(w);
    // Radio buttons are recorded by caption, which shows which of the two took the focus.
    visited << (radio ? radio->text() : w->objectName());
    QTest::keyClick(w, Qt::Key_Tab);
    w = QApplication::focusWidget();
  }
  // "Расчёт" and "Заценить" are greyed and skipped; the group takes the focus at its
  // checked button.
  QCOMPARE(visited, (QStringList{"StringGrid1", "задача на максимум", "BitBtn3", "Edit1", "Button1", "StringGrid1"}));
  Form1->BitBtn1->SetEnabled(true);
  Form1->BitBtn2->SetEnabled(true);
  // The loop's sixth Tab has already moved the focus on from the grid, so it is put back before
  // the longer round with both buttons enabled.
  Form1->StringGrid1->setFocus();
  QTest::keyClick(Form1->StringGrid1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Form1->BitBtn1);
  QTest::keyClick(Form1->BitBtn1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Form1->BitBtn2);
  QTest::keyClick(Form1->BitBtn2, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Form1->RadioGroup1->Buttons(0));
}

// Tab and Shift+Tab enter the problem-type group at its checked button, whichever it is,
// and leave it at once.
void TStartupTest::tabEntersTheGroupAtItsCheckedButton_data() {
  QTest::addColumn<int>("checked");
  QTest::addColumn<bool>("backwards");
  QTest::newRow("maximum, Tab from the grid") << 0 << false;
  QTest::newRow("minimum, Tab from the grid") << 1 << false;
  QTest::newRow("maximum, Shift+Tab from the accept button") << 0 << true;
  QTest::newRow("minimum, Shift+Tab from the accept button") << 1 << true;
}

void TStartupTest::tabEntersTheGroupAtItsCheckedButton() {
  QFETCH(int, checked);
  QFETCH(bool, backwards);
  TRadioGroup* group = Form1->RadioGroup1;
  // The click may take the focus as well as the check, so the starting control gets the focus
  // explicitly afterwards.
  QTest::mouseClick(group->Buttons(checked), Qt::LeftButton);
  QVERIFY(group->Buttons(checked)->Checked());
  // The grid and BitBtn3 are the group's neighbours while BitBtn1 and BitBtn2 are disabled; going
  // backwards swaps start and end.
  QWidget* from = backwards ? static_cast<QWidget*>(Form1->BitBtn3) : Form1->StringGrid1;
  QWidget* after = backwards ? static_cast<QWidget*>(Form1->StringGrid1) : Form1->BitBtn3;
  from->setFocus();
  // Qt reports Shift+Tab as a key of its own, Key_Backtab.
  const Qt::Key key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
  QTest::keyClick(from, key);
  QCOMPARE(QApplication::focusWidget(), group->Buttons(checked));
  // A single press must leave the group without stopping at its other button, and the last check
  // makes sure that passing through did not change the choice.
  QTest::keyClick(QApplication::focusWidget(), key);
  QCOMPARE(QApplication::focusWidget(), after);
  QCOMPARE(group->ItemIndex(), checked);
}

void TStartupTest::resizingMovesNothing() {
  QList<QRect> before;
  // Both lists come from the same child order, so they can be compared entry by entry; a layout or
  // anchoring that followed the form's size would make them differ.
  for (QWidget* w : Form1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) before << w->geometry();
  Form1->resize(900, 700);
  QList<QRect> after;
  for (QWidget* w : Form1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) after << w->geometry();
  QCOMPARE(after, before);
}

void TStartupTest::icon() {
  const QImage icon(QStringLiteral(MAINICON_PATH));
  // An image that fails to load has size 0 by 0 and ends the test here, before the loops read
  // pixels up to (31, 31).
  QCOMPARE(icon.size(), QSize(32, 32));
  // A 16-colour icon draws from the standard 16-colour palette; transparency aside.
  const QSet<QRgb> palette{0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  // Fully transparent pixels are left out whatever colour they carry. A half-transparent one keeps
  // its alpha, so 0x80FF0000 would not match the opaque red in the palette and would fail.
  QSet<QRgb> colours;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (qAlpha(icon.pixel(x, y)) != 0) colours.insert(icon.pixel(x, y));
  for (const QRgb colour : colours) QVERIFY2(palette.contains(colour), qPrintable(QString::number(colour, 16)));
  QVERIFY(colours.size() >= 4);  // a picture, not a blank square
}

WINDOW_TEST_MAIN(TStartupTest)
#include "tst_startup.moc"
