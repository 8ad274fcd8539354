#pragma once

#include <QByteArray>
#include <QIODevice>

// Whether a picture file holds its whole stream, up to the format's end mark. Qt's JPEG
// reader fills a cut-off file with grey and calls it a picture, and its PNG reader does not
// miss the end chunk; a file that stops early is no picture here.
namespace PictureStreamEnd {

// The picture is read from the start of the open file; format as QImageReader names it
// ("jpeg", "png"); other formats are taken as complete, their readers already fail on a
// cut-off file. A read that fails answers false; the file tells why.
bool complete(QIODevice& file, const QByteArray& format);

}  // namespace PictureStreamEnd
