/*
 * Builds the Images page as a white column: a strip of icons in one row, 125 pixels high and not
 * wrapping; a shrink-to-fit picture that takes the remaining height; and a four-button navigator
 * at the right. Each move of the navigator goes straight to the record commands. ShowPosition and
 * SetNavigatorEnabled only pass through to the navigator.
 */
#include "items/voImagesPage.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "custom/voPictureBox.h"
#include "items/voItemRecordCommands.h"
#include "items/voItemWidgets.h"

TImagesPage::TImagesPage(TItemRecordCommands& commands, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ImagesTab"));
  // Without autoFillBackground the white palette would not be painted behind the page.
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  auto* strip = new QListWidget(this);
  strip->setObjectName(QStringLiteral("ThumbNailViewer"));
  strip->setViewMode(QListView::IconMode);
  strip->setFlow(QListView::LeftToRight);
  strip->setWrapping(false);
  strip->setFixedHeight(125);
  column->addWidget(strip);
  auto* picture = new TPictureBox(TPictureBox::ShrinkToFit, this);
  picture->setObjectName(QStringLiteral("ImageTabPicture"));
  column->addWidget(picture, 1);
  ImageNavigator = new TItemNavigator(QStringLiteral("ImageNavigator"),
                                      {QStringLiteral("Move to First Record"), QStringLiteral("Prior"),
                                       QStringLiteral("Next"), QStringLiteral("Move to Last Record")},
                                      this);
  connect(ImageNavigator, &TItemNavigator::Move, this,
          [&commands](TItemNavigator::TButtonKind kind) { commands.Move(TRecordMove(kind)); });
  column->addWidget(ImageNavigator, 0, Qt::AlignRight);
}

void TImagesPage::ShowPosition(int position, int count) { ImageNavigator->ShowPosition(position, count); }

void TImagesPage::SetNavigatorEnabled(bool enabled) { ImageNavigator->setEnabled(enabled); }
