// Draws the program's SVG icon as square PNGs for the desktop's icon theme:
//   arcavo-render-icon SOURCE.svg OUTPUT-FOLDER NAME SIZE...
// writes OUTPUT-FOLDER/SIZExSIZE/apps/NAME.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  // Set before the application object exists, so the tool needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: arcavo-render-icon SOURCE.svg OUTPUT-FOLDER NAME SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  // Sizes start at the fourth argument, and every size gets its own folder and PNG.
  for (int i = 4; i < args.size(); ++i) {
    const int size = args[i].toInt();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The SVG is stretched over the whole square, whatever its own aspect ratio.
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
    // mkpath creates the nested size and apps folders as needed. The first failure ends the run
    // with exit code 1, and icons already written stay on disk.
    if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + args[3] + QStringLiteral(".png"))) {
      std::fprintf(stderr, "cannot write the %d px icon into %s\n", size, qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
