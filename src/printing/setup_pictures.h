#pragma once
// The pictures of the page setup dialog that show which length of the sheet
// an edit holds: a sheet of labels with that length marked in red. One
// picture per value, in the order of the edits (top margin, left margin,
// horizontal space, vertical space, label height, label width, labels across,
// labels down).
#include <QImage>

constexpr int SetupPictureCount = 8;
constexpr int SetupPictureSize = 64;

// Picture Index (0 to 7) of 64 x 64 pixels; a null image for any other index.
QImage SetupPicture(int index);
