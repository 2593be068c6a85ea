#pragma once
// Showing a picture file in a label. These need the window system, so they live apart
// from the plain helpers of voCommon.
#include <QString>

class QLabel;

// 0 on success, 63 when the file cannot be read as a picture.
int LoadPicture(QLabel& control, const QString& fileName);
int LoadJpegPicture(QLabel& control, const QString& fileName);
