/*
 * Builds the Images page and carries out TImageView for it. TImageCommands decides what the strip,
 * the large picture and the Items page's small picture hold, and this page mirrors that onto its
 * widgets and passes the user's choices back. StripChanged extends or rebuilds the list from
 * Images.Thumbnails(), and each list item keeps its thumbnail's Key so a later call can tell an
 * append from any other change. Changes made by code set Filling around them, so the
 * currentRowChanged handler does not report them back as the user's choice. Dropped local files go
 * to AttachFiles, while the small picture and the command state leave through signals.
 */
#include "screens/items/voImagesPage.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "widgets/voPictureBox.h"
#include "screens/items/voItemRecordCommands.h"
#include "widgets/voItemWidgets.h"
#include "shell/voCommands.h"

namespace {
// The drawn cell of each thumbnail; StripChanged makes each list item 16 wider and 28 taller (112
// by 100) to leave room for the frame and the caption, matching the 112px width in the style
// sheet.
constexpr QSize IconSize(96, 72);
}

TImagesPage::TImagesPage(TItemRecordCommands& commands, TImageCommands& images, QWidget* parent)
    : QWidget(parent), Images(images) {
  setObjectName(QStringLiteral("ImagesTab"));
  setAutoFillBackground(true);
  setAcceptDrops(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  Strip = new QListWidget(this);
  Strip->setObjectName(QStringLiteral("ThumbNailViewer"));
  Strip->setAccessibleName(QStringLiteral("Pictures of this item"));
  Strip->setViewMode(QListView::IconMode);
  Strip->setFlow(QListView::LeftToRight);
  Strip->setWrapping(false);
  Strip->setMovement(QListView::Static);
  // Fixed height, so the strip never grows and the picture below, added with stretch 1, gets the
  // rest of the column.
  Strip->setFixedHeight(125);
  Strip->setIconSize(IconSize);
  Strip->setSpacing(8);
  Strip->setUniformItemSizes(true);
  Strip->setTextElideMode(Qt::ElideMiddle);
  Strip->setSelectionMode(QAbstractItemView::SingleSelection);
  Strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // One row of thumbnails: there is never anything above or below to scroll to.
  Strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A thin black frame round each thumbnail, a blue one four pixels wide round the selected.
  Strip->setStyleSheet(QStringLiteral(
      "QListWidget#ThumbNailViewer { background: white; border: none; }"
      "QListWidget#ThumbNailViewer::item { border: 1px solid black; margin: 3px; color: black; width: 112px; }"
      "QListWidget#ThumbNailViewer::item:selected { border: 4px solid #0000ff; margin: 0px; background: white; color: black; }"));
  // Hidden until TImageCommands calls ShowStrip; the hint below starts hidden too, so a page not
  // yet told anything shows neither.
  Strip->hide();
  column->addWidget(Strip);
  NoPicturesHint = new QLabel(GetMessage(1634), this);
  NoPicturesHint->setObjectName(QStringLiteral("NoPicturesHint"));
  NoPicturesHint->setAlignment(Qt::AlignCenter);
  NoPicturesHint->setWordWrap(true);
  NoPicturesHint->setStyleSheet(QStringLiteral("color: #505050; padding: 24px;"));
  NoPicturesHint->hide();
  column->addWidget(NoPicturesHint);
  // While Filling is set, StripChanged or SelectThumbnail is changing the row, and that change
  // came from the commands, so it is not sent back to them as a selection. Row -1 comes from a
  // cleared list and is never passed on.
  connect(Strip, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!Filling && row >= 0) Images.ThumbnailSelected(row);
  });
  Picture = new TPictureBox(TPictureBox::ShrinkToFit, this);
  Picture->setObjectName(QStringLiteral("ImageTabPicture"));
  Picture->setMinimumSize(1, 1);
  // With the Ignored size policy the pixmap's size does not push the layout, so a large picture
  // cannot stretch the window; LargePictureBound reads this widget's size instead.
  Picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  column->addWidget(Picture, 1);
  ImageNavigator = new TItemNavigator(QStringLiteral("ImageNavigator"),
                                      {QStringLiteral("Move to First Record"), QStringLiteral("Prior"),
                                       QStringLiteral("Next"), QStringLiteral("Move to Last Record")},
                                      this);
  // Each button kind is turned into a TRecordMove and handed to the record commands, which change
  // the record for every page.
  connect(ImageNavigator, &TItemNavigator::Move, this,
          [&commands](TItemNavigator::TButtonKind kind) { commands.Move(TRecordMove(kind)); });
  column->addWidget(ImageNavigator, 0, Qt::AlignRight);
}

void TImagesPage::ShowPosition(int position, int count) { ImageNavigator->ShowPosition(position, count); }

void TImagesPage::SetNavigatorEnabled(bool enabled) { ImageNavigator->setEnabled(enabled); }

// Until the screen sets PageShowing, both answers are false, the same as the TImageView defaults.
bool TImagesPage::ImagesShowing() const { return PageShowing && PageShowing(ImagesPage); }

bool TImagesPage::ItemsShowing() const { return PageShowing && PageShowing(ItemsPage); }

QSize TImagesPage::LargePictureBound() const {
  // Never enlarged, so what the view can show is all there is to read; at least a screenful,
  // so a larger window does not need the picture again.
  const QSize view = Picture->size().expandedTo(QSize(1280, 960));
  // For example, a 900 by 600 view is first expanded to 1280 by 960, and on a display with ratio 2
  // the bound becomes 2560 by 1920 device pixels.
  return view * devicePixelRatioF();
}

QIcon TImagesPage::IconOf(const TThumbnail& thumbnail) const {
  // Every cell has the same size; the picture sits centred on white inside it.
  QPixmap cell(IconSize);
  cell.fill(Qt::white);
  if (thumbnail.Unreadable) {
    // A picture that was read and cannot be drawn gets a mark, not an empty white square.
    QPainter painter(&cell);
    painter.fillRect(cell.rect(), QColor(235, 235, 235));
    painter.setPen(QPen(QColor(190, 40, 40), 2));
    // A 24-pixel circle with a cross, centred near the top; the text starts at y 36 and wraps in
    // the remaining 36 pixels of height.
    const QRect mark(IconSize.width() / 2 - 12, 8, 24, 24);
    painter.drawEllipse(mark);
    painter.drawLine(mark.topLeft() + QPoint(6, 6), mark.bottomRight() - QPoint(6, 6));
    painter.drawLine(mark.topRight() + QPoint(-6, 6), mark.bottomLeft() + QPoint(6, -6));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    painter.drawText(QRect(0, 36, IconSize.width(), IconSize.height() - 36), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     GetMessage(1633));
  } else if (!thumbnail.Picture.isNull()) {
    // KeepAspectRatio fits the picture inside 96 by 72: a square picture becomes 72 by 72 and is
    // drawn at x 12, y 0. Until the picture arrives the cell stays plain white, and
    // ThumbnailArrived redraws it then.
    const QImage scaled = thumbnail.Picture.scaled(IconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&cell);
    painter.drawImage((IconSize.width() - scaled.width()) / 2, (IconSize.height() - scaled.height()) / 2, scaled);
  }
  // The same picture when selected: the blue frame marks it, not a tint over the picture.
  QIcon icon(cell);
  icon.addPixmap(cell, QIcon::Selected);
  return icon;
}

void TImagesPage::StripChanged() {
  // Filling stays set through the clear, the additions and setCurrentRow, each of which can emit
  // currentRowChanged.
  Filling = true;
  const QList<TThumbnail>& thumbnails = Images.Thumbnails();
  // Thumbnails join at the end as they arrive; anything else rebuilds the list.
  bool appended = Strip->count() <= thumbnails.size();
  // For example, a strip showing keys 5 and 7 against thumbnails 5, 7, 9 is kept and only 9 is
  // added. Against 5, 8 it is cleared and built again, as is any strip with more rows than there
  // are thumbnails.
  for (int k = 0; appended && k < Strip->count(); ++k)
    appended = Strip->item(k)->data(Qt::UserRole).toLongLong() == thumbnails[k].Key;
  if (!appended) Strip->clear();
  for (int k = Strip->count(); k < thumbnails.size(); ++k) {
    auto* item = new QListWidgetItem(IconOf(thumbnails[k]), thumbnails[k].Caption);
    item->setData(Qt::UserRole, thumbnails[k].Key);
    item->setToolTip(thumbnails[k].FileName);
    item->setSizeHint(QSize(IconSize.width() + 16, IconSize.height() + 28));
    Strip->addItem(item);
  }
  // Applies the commands' selection again after any rebuild; -1 leaves no row current.
  Strip->setCurrentRow(Images.SelectedIndex());
  Filling = false;
}

void TImagesPage::ThumbnailArrived(int index) {
  // Redraws only the one icon; an index past the list's rows gives a null item and is ignored.
  if (QListWidgetItem* item = Strip->item(index)) item->setIcon(IconOf(Images.Thumbnails()[index]));
}

void TImagesPage::SelectThumbnail(int index) {
  Filling = true;
  Strip->setCurrentRow(index);
  // Brings a selection made by the commands into view in the one-row strip; -1 only clears the
  // current row.
  if (index >= 0) Strip->scrollToItem(Strip->item(index));
  Filling = false;
}

void TImagesPage::ShowStrip(bool visible) {
  Strip->setVisible(visible);
  // An item without pictures says how to add some instead of showing an empty page.
  NoPicturesHint->setVisible(!visible);
}

void TImagesPage::FocusStrip() {
  // Focus moves only when the strip is shown, so an item without pictures leaves focus where it
  // is.
  if (Strip->isVisible()) Strip->setFocus();
}

void TImagesPage::ShowLargePicture(const QImage& picture) {
  QPixmap pixmap = QPixmap::fromImage(picture);
  // The image was read in device pixels up to LargePictureBound, and the ratio makes it draw at
  // its logical size.
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  Picture->setPixmap(pixmap);
  Picture->show();
}

void TImagesPage::ClearLargePicture() { Picture->ClearPicture(); }

void TImagesPage::ShowMainThumbnail(const QImage& picture) { emit MainThumbnailChanged(picture); }

void TImagesPage::HideMainThumbnail() { emit MainThumbnailChanged(QImage()); }

void TImagesPage::UpdateCommands() { emit CommandsChanged(); }

void TImagesPage::dragEnterEvent(QDragEnterEvent* event) {
  // The drag is accepted as soon as one URL is a local file; a drag of only remote URLs or of no
  // URLs is not accepted, so no drop follows.
  if (!event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) return event->acceptProposedAction();
}

void TImagesPage::dropEvent(QDropEvent* event) {
  // Only local files are passed on; remote URLs are left out, and a drop with none left is not
  // accepted.
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  Images.AttachFiles(files);
}
