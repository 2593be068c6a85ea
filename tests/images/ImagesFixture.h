#pragma once
// Real pictures made with QImage (and small metafiles made by hand) in a temporary folder,
// over a real database file with one folder of items.
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include "screens/items/voImageCommands.h"
#include "items/ItemsFixture.h"
#include "support/MetafileSamples.h"

// Writes a picture of the given kind ("JPEG", "PNG", ..., "WMF", "EMF") and gives its path.
inline QString MakePictureFile(const TTempFolder& temp, const QString& name, const char* format = "PNG",
                               QSize size = QSize(64, 48), QColor colour = Qt::darkGreen) {
  const QString path = temp.File(name);
  if (qstrcmp(format, "WMF") == 0 || qstrcmp(format, "EMF") == 0) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qstrcmp(format, "WMF") == 0 ? MetafileSamples::RedSquareWmf() : MetafileSamples::RedSquareEmf());
    return path;
  }
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(path, format)) << name.toStdString();
  return path;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Runs the window's event loop until the picture commands have nothing in flight.
inline void Settle(TImageCommands& commands) {
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&commands, &TImageCommands::Settled, &loop, &QEventLoop::quit);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  while (commands.IsBusy()) {
    guard.start(20000);
    loop.exec();
    if (!guard.isActive()) {
      ADD_FAILURE() << "the pictures never settled";
      return;
    }
  }
}
