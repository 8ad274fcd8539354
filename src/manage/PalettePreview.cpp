/*
 * Loads up to six button pictures from a palette's picture folder and draws them at a chosen
 * transparency. Each file shown in that folder is mapped to a slot through its button number and
 * kButtons, and a PreviewCanvas hands its painter to the handler it was given, which can draw with
 * DrawPreviewPicture.
 */
#include "manage/PalettePreview.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <utility>

#include "common/PictureFile.h"
#include "store/PictureFolders.h"

namespace {

// Where a name's picture goes, or -1 when the name is not one of the six buttons'.
int slotOf(const QString& name) {
  const std::optional<int> number = PictureFile::buttonNumber(name);
  if (!number) return -1;
  // The slot is the number's position in kButtons: button 10 gives slot 3, while button 5 gives -1
  // and the file is skipped.
  const auto found = std::find(PalettePreview::kButtons.begin(), PalettePreview::kButtons.end(), *number);
  return found == PalettePreview::kButtons.end() ? -1 : static_cast<int>(found - PalettePreview::kButtons.begin());
}

}  // namespace

namespace PalettePreview {

Pictures LoadPreviewPictures(const FolderItem& dataFolder, const QString& paletteName) {
  Pictures pictures;
  const FolderItem pictureFolder = dataFolder.child(PictureFolders::kPicturesFolder);
  // Without a picture folder, the palette's own folder is not looked for, and the result stays six
  // null pictures.
  const FolderItem folder = pictureFolder.isNull() ? FolderItem() : pictureFolder.child(paletteName);
  if (folder.isNull() || !folder.isFolder()) return pictures;
  for (const QString& name : PictureFile::shownFileNames(folder)) {
    const int slot = slotOf(name);
    if (slot < 0) continue;
    // A file that could not be read leaves the button as it was.
    if (std::optional<QImage> picture = PictureFile::readCorner(folder.child(name).path(), kCanvasSize))
      pictures[static_cast<size_t>(slot)] = std::move(*picture);
  }
  return pictures;
}

void DrawPreviewPicture(QPainter& g, const QImage& picture, double transparency) {
  // The opacity is set before the null check, so it stays on the painter even when nothing is
  // drawn; a transparency of 25 gives an opacity of 0.75.
  g.setOpacity(1.0 - transparency / 100.0);
  if (picture.isNull()) return;
  g.drawImage(QRect(QPoint(0, 0), picture.size()), picture, picture.rect());
}

}  // namespace PalettePreview

PreviewCanvas::PreviewCanvas(QWidget* parent, double transparency, std::function<void(QPainter&)> paint)
    : QWidget(parent), transparency_(transparency), paint_(std::move(paint)) {
  resize(PalettePreview::kCanvasSize, PalettePreview::kCanvasSize);
  setFocusPolicy(Qt::NoFocus);
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
  QPainter g(this);
  if (paint_) paint_(g);
}
