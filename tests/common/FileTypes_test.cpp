/*
 * Checks the file-type sets that FileTypesCommon and FileTypeJpgPng register: their declared
 * fields and their lookup in FileTypeRegistry by name. It also checks the dialog filter text built
 * from a list of type names, and that a non-native QFileDialog using that filter enables only the
 * picture files.
 */
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>

#include "common/FileTypes.h"
#include "files/RuntimeException.h"
#include "support/TestEnvironment.h"

namespace {
class FileTypesTest : public TavelinTest {
 protected:
  // Each test starts with both sets initialized, the common one first.
  void SetUp() override {
    TavelinTest::SetUp();
    FileTypesCommon::Initialize();
    FileTypeJpgPng::Initialize();
  }
};

// The seven text fields in a fixed order, so one list comparison checks them all.
QStringList fields(const FileType& t) {
  return {t.Name, t.Extensions, t.MacType, t.MacCreator, t.MimeType, t.UTI, t.ConformsTo};
}
}  // namespace

TEST_F(FileTypesTest, SetsHoldTheirTypesAsDeclared) {
  const std::pair<std::shared_ptr<const FileType>, QStringList> cases[] = {
      {FileTypesCommon::TextThing(),
       {"text/plain", ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT",
        "????", "", "public.text", "public.content"}},
      {FileTypesCommon::AnyThing(), {"Untitled", "", "", "", "", "", ""}},
      {FileTypesCommon::JpgPng(), {"image", ".png;.jfif;.jpe;.jpeg;.jpg", "", "", "", "", ""}},
      {FileTypeJpgPng::Jpeg(), {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "", "", "public.jpeg", "public.image"}},
      {FileTypeJpgPng::Png(), {"image/png", ".png", "PNGf", "", "", "public.png", "public.image"}},
  };
  for (const auto& [type, expected] : cases) {
    ASSERT_TRUE(type);
    EXPECT_EQ(fields(*type), expected);
    EXPECT_TRUE(type->Imported);
    EXPECT_EQ(FileTypeRegistry::find(type->Name), type);  // registered under its name, the same object
  }
  // Repeated calls hand back the same object, and All joins the two type names with a semicolon.
  EXPECT_EQ(FileTypeJpgPng::Jpeg(), FileTypeJpgPng::Jpeg());
  EXPECT_EQ(FileTypeJpgPng::All(), "image/jpeg;image/png");
}

TEST_F(FileTypesTest, FilterTextOffersBothCases) {
  // Names are joined with commas, and the patterns come in lower case first, then the same ones in
  // upper case; an unregistered name throws.
  EXPECT_EQ(FileTypeRegistry::dialogFilter(FileTypeJpgPng::All()),
            "image/jpeg, image/png (*.jfif *.jpe *.jpeg *.jpg *.png *.JFIF *.JPE *.JPEG *.JPG *.PNG)");
  EXPECT_EQ(FileTypeRegistry::dialogFilter("Untitled"), "Untitled (*)");
  EXPECT_THROW(FileTypeRegistry::dialogFilter("image/gif"), MissingKeyException);
}

TEST_F(FileTypesTest, OpenDialogOffersOnlyThePictures) {
  const QString dir = homePath() + "/pics";
  for (const char* name : {"a.png", "B.PNG", "c.JPG", "d.jpeg", "e.jfif", "notes.txt", "f.gif", "g.png.txt"})
    writeFile(dir + "/" + name, "x");

  QFileDialog dialog(nullptr, {}, dir, FileTypeRegistry::dialogFilter(FileTypeJpgPng::All()));
  // Only the non-native dialog has a QFileSystemModel child to inspect.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
  dialog.setDirectory(dir);
  const QModelIndex root = model->index(dir);
  // Waits up to 50 × 100 ms for the folder to load, then lets pending events apply the filter.
  for (int tries = 0; tries < 50 && loaded.isEmpty(); ++tries) loaded.wait(100);
  ASSERT_FALSE(loaded.isEmpty());
  QCoreApplication::processEvents();

  QStringList offered;
  for (int row = 0; row < model->rowCount(root); ++row) {
    const QModelIndex i = model->index(row, 0, root);
    // Files outside the filter may still be listed as disabled rows, so only enabled rows count.
    if (model->flags(i) & Qt::ItemIsEnabled) offered << model->fileName(i);
  }
  offered.sort();
  // Upper-case names match through the upper-case patterns; f.gif, notes.txt and g.png.txt match
  // none. The default sort is case-sensitive, so B.PNG comes first.
  EXPECT_EQ(offered, (QStringList{"B.PNG", "a.png", "c.JPG", "d.jpeg", "e.jfif"}));
}
