/*
 * Shows one TChartData as a line chart over periods or as horizontal bars, as a table of its
 * numbers, or as a message, all on one stacked widget. SetData and ShowMessage replace Figures and
 * Message and call Rebuild, which redraws chart and table, hides the buttons when there is nothing
 * to show and refreshes the accessible names and description. ApplyPalette recolours chart and
 * series on a palette or font change. The copy and save buttons work from the same Figures.
 * NiceTicks and AxisMoneyText lay out the money axis.
 */
#include "widgets/voChartPanel.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCategoryAxis>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/TDesktop.h"
#include "data/items/voTotals.h"
#include "data/statistics/voStatistics.h"

namespace {

// Page indexes follow the order in which the constructor adds View, NumbersTable and MessageLabel
// to Stack.
constexpr int ChartPage = 0;
constexpr int TablePage = 1;
constexpr int MessagePage = 2;
constexpr int LongestCategory = 28;  // characters of a category name on the chart's axis
constexpr int DescribedRows = 40;     // rows a screen reader's description reads out
constexpr int MostAxisLabels = 8;     // period names along a time axis

// A base colour with lightness below 128 counts as a dark theme.
bool IsDark(const QPalette& palette) { return palette.color(QPalette::Base).lightness() < 128; }

// Colours that read on a light and on a dark background; the dark ones a shade lighter.
QColor SeriesColour(int index, bool dark) {
  static const QColor colours[] = {QColor(0x2f, 0x7e, 0xd8), QColor(0xe0, 0x7b, 0x1f), QColor(0x2a, 0xa8, 0x76),
                                   QColor(0xc9, 0x4c, 0x8a)};
  // Colours wrap after four: the fifth plotted series gets the first colour again.
  const QColor colour = colours[index % 4];
  return dark ? colour.lighter(135) : colour;
}

QString Elided(const QString& text) {
  if (text.size() <= LongestCategory) return text;
  // Example: a 30-character name becomes its first 27 characters, trimmed, plus an ellipsis, so it
  // is at most 28 characters.
  return text.left(LongestCategory - 1).trimmed() + QStringLiteral("…");
}

// A value axis whose labels are money in the user's format.
QCategoryAxis* MoneyAxis(double min, double max) {
  const QList<double> ticks = NiceTicks(min, max);
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // The step between the first two ticks decides below whether labels need cents.
  const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
  for (double tick : ticks) {
    // Steps below a whole unit need the cents, or two labels would read the same.
    const QString label = step < 1 ? QLocale().toCurrencyString(tick, QString(), 2) : AxisMoneyText(tick);
    axis->append(label, tick);
  }
  // The axis runs from the first to the last tick, and NiceTicks makes that span cover zero and
  // every value.
  axis->setStartValue(ticks.first());
  axis->setRange(ticks.first(), ticks.last());
  return axis;
}

}  // namespace

QString AxisMoneyText(double amount) {
  // A negative zero compares equal to zero; assigning plain zero keeps a minus sign off the label.
  if (amount == 0) amount = 0;
  return QLocale().toCurrencyString(amount, QString(), 0);
}

// The range is widened to include zero, and an empty range becomes one unit wide. The step is the
// smallest of 1, 2, 2.5, 5 or 10 times a power of ten that covers the rough step. Example:
// NiceTicks(0, 930, 5) has rough 232.5 and magnitude 100, so step 250 and ticks 0, 250, 500, 750,
// 1000. NiceTicks(-120, 300, 5) has rough 105, so step 200 and ticks -200, 0, 200, 400.
QList<double> NiceTicks(double min, double max, int count) {
  count = std::max(count, 2);
  min = std::min(min, 0.0);
  max = std::max(max, 0.0);
  if (max - min <= 0) max = min + 1;
  const double rough = (max - min) / std::max(count - 1, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  double step = magnitude * 10;
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (magnitude * factor >= rough) {
      step = magnitude * factor;
      break;
    }
  QList<double> ticks;
  const double first = std::floor(min / step);
  // Ticks go on while the previous tick is still below max, so the last tick is the first at or
  // above max. The small tolerance keeps rounding from adding a tick past a max that lies on a
  // step. Tick n = 0 is written as exact zero.
  for (double n = first; (n - 1) * step < max - step * 1e-9; ++n) ticks << (n == 0 ? 0.0 : n * step);
  return ticks;
}

// The panel starts through ShowMessage with an empty text. It opens on the message page with the
// buttons hidden until SetData brings figures.
TChartPanel::TChartPanel(TDesktop& desktop, const QString& objectName, QWidget* parent)
    : QWidget(parent), Desktop(desktop) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  Chart = new QChart;
  Chart->setAnimationOptions(QChart::NoAnimation);
  Chart->legend()->setAlignment(Qt::AlignBottom);
  Chart->layout()->setContentsMargins(0, 0, 0, 0);
  Chart->setBackgroundRoundness(0);
  View = new QChartView(Chart);
  View->setObjectName(objectName + QStringLiteral("Chart"));
  View->setRenderHint(QPainter::Antialiasing);
  View->setMinimumSize(320, 240);
  // The chart view takes focus only by Tab, so a screen reader can reach its accessible
  // description.
  View->setFocusPolicy(Qt::TabFocus);

  NumbersTable = new QTableWidget;
  NumbersTable->setObjectName(objectName + QStringLiteral("Numbers"));
  // Named after its chart once the figures arrive.
  NumbersTable->setAccessibleName(QStringLiteral("Numbers of the chart"));
  NumbersTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NumbersTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  NumbersTable->verticalHeader()->setVisible(false);
  NumbersTable->horizontalHeader()->setStretchLastSection(true);

  MessageLabel = new QLabel;
  MessageLabel->setTextFormat(Qt::PlainText);
  MessageLabel->setAlignment(Qt::AlignCenter);
  MessageLabel->setWordWrap(true);

  Stack = new QStackedWidget;
  Stack->addWidget(View);
  Stack->addWidget(NumbersTable);
  Stack->addWidget(MessageLabel);
  layout->addWidget(Stack, 1);

  NoteLabel = new QLabel;
  NoteLabel->setTextFormat(Qt::PlainText);
  NoteLabel->setObjectName(objectName + QStringLiteral("Note"));
  NoteLabel->setWordWrap(true);
  NoteLabel->hide();
  layout->addWidget(NoteLabel);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  NumbersButton = new QPushButton(QStringLiteral("Show &Numbers"));
  NumbersButton->setCheckable(true);
  SaveButton = new QPushButton(QStringLiteral("Save Picture…"));
  CopyButton = new QPushButton(QStringLiteral("Copy Numbers"));
  NumbersButton->setObjectName(objectName + QStringLiteral("ShowNumbers"));
  SaveButton->setObjectName(objectName + QStringLiteral("SavePicture"));
  CopyButton->setObjectName(objectName + QStringLiteral("CopyNumbers"));
  SaveButton->setToolTip(QStringLiteral("Save this chart as a PNG or SVG picture"));
  CopyButton->setToolTip(QStringLiteral("Copy the chart's numbers as tab-separated text, for a spreadsheet"));
  buttons->addStretch(1);
  buttons->addWidget(NumbersButton);
  buttons->addWidget(SaveButton);
  buttons->addWidget(CopyButton);
  layout->addLayout(buttons);

  connect(NumbersButton, &QPushButton::toggled, this, &TChartPanel::ShowNumbers);
  connect(SaveButton, &QPushButton::clicked, this, &TChartPanel::SavePictureAs);
  connect(CopyButton, &QPushButton::clicked, this, &TChartPanel::CopyNumbers);
  ShowMessage(QString());
}

// Clearing Message lets the figures show; a non-empty Message always takes the message page in
// Rebuild.
void TChartPanel::SetData(const TChartData& data) {
  Figures = data;
  Message.clear();
  Rebuild();
}

// Figures are emptied too, so copy, save and the description have nothing left from the last
// chart.
void TChartPanel::ShowMessage(const QString& text) {
  Figures = TChartData();
  Message = text;
  Rebuild();
}

bool TChartPanel::ShowingNumbers() const { return Stack->currentIndex() == TablePage; }

void TChartPanel::ShowNumbers(bool table) {
  if (NumbersButton->isChecked() != table) {
    // The toggled signal calls ShowNumbers again with the matching state, where the caption and
    // page are then set.
    NumbersButton->setChecked(table);  // comes back here through toggled
    return;
  }
  NumbersButton->setText(table ? QStringLiteral("Show &Chart") : QStringLiteral("Show &Numbers"));
  // With nothing to chart only the caption changes; Rebuild later picks the page from the button's
  // checked state.
  if (!Message.isEmpty() || Figures.Categories.isEmpty()) return;
  Stack->setCurrentIndex(table ? TablePage : ChartPage);
}

QString TChartPanel::ValueText(const TChartColumn& column, int row) const {
  // A row the column lacks reads as NaN: an empty cell, or RatioText's text for no value on a
  // ratio column.
  const double value = column.Values.value(row, qQNaN());
  if (std::isnan(value)) return column.Kind == TChartValueKind::Ratio ? RatioText(std::nullopt) : QString();
  switch (column.Kind) {
    case TChartValueKind::Money: return MoneyText(value);
    case TChartValueKind::Ratio: return RatioText(value);
    case TChartValueKind::Count:
      // Whole counts below 1e15 print as integers with the locale's grouping; others show up to 15
      // significant digits.
      if (value == std::trunc(value) && std::abs(value) < 1e15) return QLocale().toString(qint64(value));
      return QLocale().toString(value, 'g', 15);
  }
  return {};
}

// Numbers for the clipboard carry no group separator, so a spreadsheet reads them as numbers.
// Money and ratios get two decimals, zero is written as plain 0.00, and a missing value is an
// empty cell.
QString TChartPanel::CopyValueText(const TChartColumn& column, int row) const {
  const double value = column.Values.value(row, qQNaN());
  if (std::isnan(value)) return {};
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  switch (column.Kind) {
    case TChartValueKind::Money:
    case TChartValueKind::Ratio: return locale.toString(value == 0 ? 0.0 : value, 'f', 2);
    case TChartValueKind::Count: return locale.toString(value, 'g', 15);
  }
  return {};
}

// Builds a heading row, then one tab-separated row per category, with a line break after every
// row, the last one too.
QString TChartPanel::NumbersText() const {
  if (Figures.Categories.isEmpty()) return {};
  // A tab or line break inside a name would shift the spreadsheet's cells.
  const auto cell = [](QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
  };
  QStringList lines;
  QStringList heading{cell(Figures.CategoryTitle)};
  for (const TChartColumn& column : Figures.Columns) heading << cell(column.Title);
  lines << heading.join(QLatin1Char('\t'));
  // CopyKeys, when given, replace the category names in the first column; a row past its end gets
  // an empty key.
  const QStringList& keys = Figures.CopyKeys.isEmpty() ? Figures.Categories : Figures.CopyKeys;
  for (int row = 0; row < Figures.Categories.size(); ++row) {
    QStringList cells{cell(keys.value(row))};
    for (const TChartColumn& column : Figures.Columns) cells << CopyValueText(column, row);
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The message alone when there is one; with no categories the title and the Empty text. Otherwise
// the title and at most 40 rows, each listing every column. Example: 55 rows give 40 described
// rows and "15 more rows".
QString TChartPanel::Description() const {
  if (!Message.isEmpty()) return Message;
  if (Figures.Categories.isEmpty()) return Figures.Title + QStringLiteral(": ") + Figures.Empty;
  QStringList parts{Figures.Title + QLatin1Char('.')};
  const int rows = int(Figures.Categories.size());
  for (int row = 0; row < std::min(rows, DescribedRows); ++row) {
    QStringList values;
    for (const TChartColumn& column : Figures.Columns)
      values << column.Title + QStringLiteral(" ") + ValueText(column, row);
    parts << Figures.Categories.at(row) + QStringLiteral(": ") + values.join(QStringLiteral(", ")) + QLatin1Char('.');
  }
  if (rows > DescribedRows)
    parts << QStringLiteral("%1 more rows; Show Numbers lists them all.").arg(rows - DescribedRows);
  if (!Figures.Note.isEmpty()) parts << Figures.Note;
  return parts.join(QLatin1Char(' '));
}

void TChartPanel::Rebuild() {
  Chart->removeAllSeries();
  // removeAxis hands the axis back to the caller, so each removed axis is deleted here.
  for (QAbstractAxis* axis : Chart->axes()) {
    Chart->removeAxis(axis);
    delete axis;
  }
  // The chart draws its texts as rich text; names typed by the user are shown as typed.
  Chart->setTitle(Figures.Title.toHtmlEscaped());
  NoteLabel->setText(Figures.Note);
  // A note on undated items still says something when nothing is on the chart.
  NoteLabel->setVisible(!Figures.Note.isEmpty() && Message.isEmpty() &&
                        (!Figures.Categories.isEmpty() || Figures.Shape == TChartData::Lines));

  // The table: every column, plotted or not.
  NumbersTable->clear();
  // One column more than Figures.Columns for the category names.
  NumbersTable->setColumnCount(int(Figures.Columns.size()) + 1);
  NumbersTable->setRowCount(int(Figures.Categories.size()));
  QStringList headings{Figures.CategoryTitle};
  for (const TChartColumn& column : Figures.Columns) headings << column.Title;
  NumbersTable->setHorizontalHeaderLabels(headings);
  for (int row = 0; row < Figures.Categories.size(); ++row) {
    NumbersTable->setItem(row, 0, new QTableWidgetItem(Figures.Categories.at(row)));
    for (int c = 0; c < Figures.Columns.size(); ++c) {
      auto* item = new QTableWidgetItem(ValueText(Figures.Columns.at(c), row));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      NumbersTable->setItem(row, c + 1, item);
    }
  }
  NumbersTable->resizeColumnsToContents();
  NumbersTable->setAccessibleName(Figures.Title.isEmpty() ? QStringLiteral("Numbers of the chart") : Figures.Title);

  // A message or an empty category list both count as nothing to show.
  const bool empty = !Message.isEmpty() || Figures.Categories.isEmpty();
  // Nothing to save, copy or list: the buttons step aside.
  for (QPushButton* button : {NumbersButton, SaveButton, CopyButton}) button->setVisible(!empty);
  if (empty) {
    const QString words = Message.isEmpty() ? Figures.Empty : Message;
    // The title, a blank line, then the message or the figures' Empty text.
    MessageLabel->setText(Figures.Title.isEmpty() ? words : Figures.Title + QStringLiteral("\n\n") + words);
    MessageLabel->setAccessibleName(Figures.Title);
    Stack->setCurrentIndex(MessagePage);
  } else {
    Stack->setCurrentIndex(NumbersButton->isChecked() ? TablePage : ChartPage);
  }
  View->setAccessibleName(Figures.Title);
  // The description is rebuilt on every change, so a screen reader hears the figures now shown.
  View->setAccessibleDescription(Description());
  setAccessibleName(Figures.Title);
  // Empty figures leave the chart with no series or axes; only the colours are brought up to date.
  if (empty) {
    ApplyPalette();
    return;
  }

  const bool dark = IsDark(palette());
  // Low and high start at zero, so the money axis always reaches zero.
  double low = 0, high = 0;
  int colour = 0;
  if (Figures.Shape == TChartData::Lines) {
    // One step of the axis per period, so each label sits on its month or year; with many
    // periods only every so many are named.
    const int rows = int(Figures.Categories.size());
    auto* periods = new QCategoryAxis;
    periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Example: 30 periods give every = (30 + 7) / 8 = 4, so labels at rows 0, 4, ... 28: eight
    // labels.
    const int every = std::max(1, (rows + MostAxisLabels - 1) / MostAxisLabels);
    for (int row = 0; row < rows; row += every) periods->append(Figures.Categories.at(row).toHtmlEscaped(), row);
    periods->setStartValue(0);
    // A single period still gets an axis of some width.
    periods->setRange(rows > 1 ? 0 : -0.5, rows > 1 ? rows - 1 : 0.5);
    Chart->addAxis(periods, Qt::AlignBottom);
    QList<QXYSeries*> added;
    for (const TChartColumn& column : Figures.Columns) {
      if (!column.Plotted) continue;
      auto* series = new QLineSeries;
      series->setName(column.Title.toHtmlEscaped());
      QPen pen(SeriesColour(colour++, dark));
      pen.setWidthF(2.5);
      series->setPen(pen);
      // With one or two periods the line alone shows little, so the points are drawn too.
      series->setPointsVisible(rows < 3);
      for (int row = 0; row < rows; ++row) {
        // A missing value is plotted as 0.
        const double value = column.Values.value(row);
        series->append(row, value);
        low = std::min(low, value);
        high = std::max(high, value);
      }
      Chart->addSeries(series);
      series->attachAxis(periods);
      added << series;
    }
    // The money axis is made only after every plotted series, so its range covers all their
    // values. Each series is attached to it then.
    QCategoryAxis* money = MoneyAxis(low, high);
    Chart->addAxis(money, Qt::AlignLeft);
    for (QXYSeries* series : added) series->attachAxis(money);
  } else {
    auto* series = new QHorizontalBarSeries;
    series->setBarWidth(0.7);
    // Bars go from the bottom up: the first row belongs at the top.
    QStringList categories;
    for (qsizetype row = Figures.Categories.size() - 1; row >= 0; --row) {
      QString name = Elided(Figures.Categories.at(row)).toHtmlEscaped();
      // The axis needs every category once; a name seen before gets an invisible mark.
      while (categories.contains(name)) name += QChar(0x200B);
      categories << name;
    }
    for (const TChartColumn& column : Figures.Columns) {
      if (!column.Plotted) continue;
      auto* set = new QBarSet(column.Title.toHtmlEscaped());
      set->setColor(SeriesColour(colour++, dark));
      set->setBorderColor(Qt::transparent);
      // Values go in the same reversed order as the category names above, so each bar stays with
      // its name.
      for (qsizetype row = Figures.Categories.size() - 1; row >= 0; --row) {
        const double value = column.Values.value(row);
        *set << value;
        low = std::min(low, value);
        high = std::max(high, value);
      }
      series->append(set);
    }
    Chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    Chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    QCategoryAxis* money = MoneyAxis(low, high);
    Chart->addAxis(money, Qt::AlignBottom);
    series->attachAxis(money);
    // A single bar set needs no legend; a line chart always shows one, below.
    Chart->legend()->setVisible(series->count() > 1);
  }
  if (Figures.Shape == TChartData::Lines) Chart->legend()->setVisible(true);
  ApplyPalette();
}

// Colour indexes count through the series and bar sets in the order Rebuild made them, so each
// keeps its colour under a new theme.
void TChartPanel::ApplyPalette() {
  const QPalette colours = palette();
  const bool dark = IsDark(colours);
  const QColor text = colours.color(QPalette::Text);
  QColor grid = colours.color(QPalette::Mid);
  // Grid lines are lightened on a dark background so they stay visible.
  if (dark) grid = grid.lighter(140);
  Chart->setBackgroundBrush(colours.brush(QPalette::Base));
  Chart->setBackgroundPen(QPen(colours.color(QPalette::Mid)));
  Chart->setPlotAreaBackgroundVisible(false);
  Chart->setTitleBrush(text);
  QFont titleFont = font();
  titleFont.setBold(true);
  Chart->setTitleFont(titleFont);
  Chart->legend()->setLabelColor(text);
  Chart->legend()->setFont(font());
  for (QAbstractAxis* axis : Chart->axes()) {
    axis->setLabelsBrush(text);
    axis->setLabelsFont(font());
    axis->setLinePenColor(grid);
    axis->setGridLineColor(grid);
    axis->setTitleBrush(text);
  }
  View->setBackgroundBrush(colours.brush(QPalette::Base));
  // Series colours are picked for the background, so they follow a change of theme too.
  int colour = 0;
  for (QAbstractSeries* series : Chart->series()) {
    if (auto* line = qobject_cast<QLineSeries*>(series)) {
      QPen pen = line->pen();
      pen.setColor(SeriesColour(colour++, dark));
      line->setPen(pen);
    } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
      for (QBarSet* set : bars->barSets()) set->setColor(SeriesColour(colour++, dark));
    }
  }
}

void TChartPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A theme or font change restyles the chart without rebuilding it.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) ApplyPalette();
}

void TChartPanel::CopyNumbers() {
  const QString text = NumbersText();
  // The clipboard is left as it was when there are no figures.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TChartPanel::SavePictureAs() {
  if (Figures.Categories.isEmpty()) return;
  QString name = Figures.Title;
  // Slashes, backslashes and colons in the title are replaced, so the title can serve as a file
  // name.
  for (const QChar bad : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')}) name.replace(bad, QLatin1Char(' '));
  TFileDialogRequest request;
  request.Caption = QStringLiteral("Save Chart as a Picture");
  request.StartPath = name.simplified() + QStringLiteral(".png");
  request.Filters = {QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG drawing (*.svg)")};
  request.DefaultSuffix = QStringLiteral("png");
  QString fileName = Desktop.SaveFileName(request);
  if (fileName.isEmpty()) return;
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  // Example: "chart.jpg" is saved as "chart.jpg.png", since only PNG and SVG are written.
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) fileName += QStringLiteral(".png");
  QString error;
  if (!SavePicture(fileName, &error))
    Desktop.MessageBox(QStringLiteral("The chart could not be saved as\n%1\n\n%2").arg(QDir::toNativeSeparators(fileName), error),
                       TMsgKind::Error, TButtons::OK);
}

// The error text goes to error only when error is not null.
bool TChartPanel::SavePicture(const QString& fileName, QString* error) {
  const auto fail = [error](const QString& words) {
    if (error) *error = words;
    return false;
  };
  if (Figures.Categories.isEmpty()) return fail(QStringLiteral("The chart has nothing to draw."));
  QSize size = View->isVisible() ? View->size() : QSize();
  // A visible view of at least 480 by 300 is saved at its size; otherwise the picture is 800 by
  // 480.
  if (size.width() < 480 || size.height() < 300) size = QSize(800, 480);
  // A chart never shown has not been laid out at any size yet.
  if (!View->isVisible() || Chart->size().toSize() != size) Chart->resize(size);
  const QRectF source(QPointF(0, 0), QSizeF(size));

  // QSaveFile writes to a temporary file; every early return skips commit, so the target file is
  // left untouched.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  if (QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(Figures.Title);
    svg.setDescription(Description());
    QPainter painter;
    if (!painter.begin(&svg)) return fail(QStringLiteral("The drawing could not be started."));
    Chart->scene()->render(&painter, source, source);
    painter.end();
  } else {
    // The image has twice the pixels, and the device pixel ratio keeps the painter's coordinates
    // at the chart's size.
    constexpr int scale = 2;  // sharp on screens of high density and in print
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // The image is filled with the base colour before drawing, so the PNG's background matches the
    // panel's.
    image.fill(palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Chart->scene()->render(&painter, source, source);
    painter.end();
    if (!image.save(&file, "PNG")) return fail(file.errorString().isEmpty() ? QStringLiteral("The picture could not be written.") : file.errorString());
  }
  // A write error is caught here, before commit would replace the file.
  if (file.error() != QFileDevice::NoError) return fail(file.errorString());
  if (!file.commit()) return fail(file.errorString());
  return true;
}
