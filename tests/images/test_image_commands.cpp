// The picture commands without windows: attaching, removing, the strip filled off the window's
// thread, missing files, stale results after a record change, the large picture and the
// picture program. Every question is answered by the scripted desktop.
#include <QDir>
#include <QFileInfo>

#include "images/ImagesFixture.h"
#include "data/items/voItemRowset.h"
#include "support/TScriptedDesktop.h"

namespace {

// Records what the commands show.
class TRecordingView : public TImageView {
public:
  // Keeps the commands so that StripChanged can read their current thumbnails at the moment each
  // change is reported.
  explicit TRecordingView(TImageCommands& commands) : Commands(commands) {}
  // ImagesShowing and ItemsShowing always answer opposite ways, so setting Images to false makes
  // the items page the one showing.
  bool ImagesShowing() const override { return Images; }
  bool ItemsShowing() const override { return !Images; }
  // Stores a copy of the captions on every change rather than only the last one, so a test can
  // check that no stale name was ever shown, even for a moment.
  void StripChanged() override {
    QStringList names;
    for (const TThumbnail& t : Commands.Thumbnails()) names << t.Caption;
    StripsShown << names;
  }
  void ShowStrip(bool visible) override { StripVisible = visible; }
  void ShowLargePicture(const QImage& picture) override { Large = picture; }
  void ClearLargePicture() override { Large = QImage(); }
  void ShowMainThumbnail(const QImage& picture) override { Main = picture; }
  void HideMainThumbnail() override { Main = QImage(); }

  TImageCommands& Commands;
  bool Images = true;
  bool StripVisible = false;
  // One entry per StripChanged call, in the order the calls came.
  QList<QStringList> StripsShown;
  // A null image in Large or Main means the picture was cleared or hidden, or was never shown.
  QImage Large;
  QImage Main;
};

}  // namespace

class ImageCommandsTest : public TItemsFixture {
protected:
  // Folder 1 holds two items, and opening it makes First the current record, so the commands
  // attach to and read from First until the rowset moves.
  void SetUp() override {
    TItemsFixture::SetUp();
    Exec("INSERT INTO Folders (FFOLDERKEY, FFOLDER, FCollectionOf) VALUES (1, 'Coins', 'Generic')");
    First = AddItem(1, 1, "Penny");
    Second = AddItem(1, 2, "Dime");
    ASSERT_TRUE(Rowset.OpenFolder(1, "Coins"));
    // The view must be set before any command runs, so that every callback lands in View.
    Commands.SetView(&View);
  }

  // Reads the rows back through a fresh store, so the result reflects the database rather than the
  // commands' own strip; only the file names are kept.
  QStringList StoredNames(qint64 item) {
    QStringList names;
    const auto entries = TImageStore(Database).ItemImages(item);
    for (const TImageEntry& e : entries.value()) names << QFileInfo(e.FileName).fileName();
    return names;
  }
  QStringList StripNames() {
    QStringList names;
    for (const TThumbnail& t : Commands.Thumbnails()) names << t.Caption;
    return names;
  }
  // Every picture is 300x200, and only the file kind and fill colour vary between tests.
  QString Picture(const QString& name, const char* format = "PNG", QColor colour = Qt::darkGreen) {
    return MakePictureFile(Temp, name, format, QSize(300, 200), colour);
  }

  // Members are built in declaration order, so Desktop and Rowset exist before Commands takes
  // references to them, and Commands exists before View does.
  TScriptedDesktop Desktop;
  TItemRowset Rowset{Database};
  TImageCommands Commands{Rowset, Database, Desktop};
  TRecordingView View{Commands};
  qint64 First = 0;
  qint64 Second = 0;
};

TEST_F(ImageCommandsTest, EveryChosenFileIsCheckedAndEachRefusalNamesItsFile) {
  const QString a = Picture("a.jpg", "JPEG");
  const QString b = Picture("b.png");
  const QString notes = Temp.File("notes.txt");
  WriteBytes(notes, "hello");
  // A path of 256 characters or more does not fit FImage.
  const QString deep = Temp.File(QString(200, 'd'));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString tooLong = MakePictureFile(Temp, QString(200, 'd') + "/" + QString(60, 'p') + ".png");
  ASSERT_GT(tooLong.size(), 255);
  const QString gone = Temp.File("gone.jpg");
  // Answers are given in selection order, and the three refusals (notes, gone, tooLong) produce
  // the three messages in that same order.
  Desktop.AnswerFiles({notes, a, gone, tooLong, b});
  // One OK for each of the three refusal boxes.
  for (int k = 0; k < 3; ++k) Desktop.AnswerButton(TButton::OK);

  Commands.AttachImages();
  Settle(Commands);

  const QStringList messages = Desktop.Messages();
  ASSERT_EQ(messages.size(), 3);
  // This refusal names the whole file, while the large-picture error at 273 names only its
  // extension.
  EXPECT_EQ(messages[0], "Unsupported image file type:  notes.txt");
  EXPECT_EQ(messages[1], "Image file not found:  " + gone);
  EXPECT_TRUE(messages[2].contains("longer than 255 characters")) << messages[2].toStdString();
  EXPECT_TRUE(messages[2].contains(tooLong));
  EXPECT_EQ(StoredNames(First), QStringList({"a.jpg", "b.png"}));
  EXPECT_EQ(StripNames(), QStringList({"a.jpg", "b.png"}));
  // The new, last picture is selected and shown large; both thumbnails arrived.
  EXPECT_EQ(Commands.SelectedIndex(), 1);
  EXPECT_EQ(View.Large.pixelColor(5, 5), QColor(Qt::darkGreen));
  for (const TThumbnail& t : Commands.Thumbnails()) EXPECT_FALSE(t.Picture.isNull()) << t.Caption.toStdString();
  // After attaching, no item counts as loaded, so the next refresh rebuilds the strip instead of
  // keeping it.
  EXPECT_EQ(Commands.LastLoadedItem(), -1);  // the next visit builds the strip again
}

TEST_F(ImageCommandsTest, AttachingNeedsARecordThatIsNotBeingEdited) {
  ASSERT_TRUE(Rowset.EditRecord());
  Commands.AttachImages();  // no dialog is shown
  Rowset.CancelRecord();
  // Being in edit mode stops the command before anything reaches the desktop, not even a file
  // dialog.
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(ImageCommandsTest, AMissingStoredFileIsAskedAboutAndYesRemovesOnlyItsRow) {
  const QString a = Picture("a.png");
  const QString c = Picture("c.png");
  TImageStore store(Database);
  // Of these four rows, moved.png and lost.jpg have no file, so the refresh asks twice: Yes for
  // moved.png and No for lost.jpg.
  for (const QString& f : {a, Temp.File("moved.png"), c, Temp.File("lost.jpg")}) ASSERT_TRUE(store.AddImage(1, First, f));
  ASSERT_TRUE(store.AddImage(1, First, Temp.File("skipped.txt")));  // a kind not shown: left out silently
  Desktop.AnswerButton(TButton::Yes).AnswerButton(TButton::No);

  Commands.RefreshThumbnails();
  Settle(Commands);

  const QList<TDesktopCall>& calls = Desktop.Calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Heading, "Image File Not Found");
  EXPECT_EQ(calls[0].Text, "File not found:  " + Temp.File("moved.png") + "\n\nRemove image filename from database?");
  EXPECT_EQ(calls[0].Buttons, TButtons::YesNo);
  EXPECT_EQ(calls[0].MsgKind, TMsgKind::Error);
  EXPECT_EQ(calls[1].Text.left(30), ("File not found:  " + Temp.File("lost.jpg")).left(30));
  // lost.jpg stays because it was answered No, and skipped.txt stays because it was never asked
  // about; neither appears in the strip.
  EXPECT_EQ(StoredNames(First), QStringList({"a.png", "c.png", "lost.jpg", "skipped.txt"}));
  EXPECT_EQ(StripNames(), QStringList({"a.png", "c.png"}));
  EXPECT_EQ(Commands.SelectedIndex(), 0);
  // The loaded item is now First, which is what lets the second refresh skip rebuilding and skip
  // asking.
  EXPECT_EQ(Commands.LastLoadedItem(), First);
  // Nothing changed: a second visit keeps the strip and asks nothing.
  Commands.RefreshThumbnails();
  Settle(Commands);
  EXPECT_EQ(Desktop.Calls().size(), 2);
}

TEST_F(ImageCommandsTest, ARecordChangeWhilePicturesLoadDropsTheStaleOnes) {
  TImageStore store(Database);
  // The first item's strip would ask about its missing file; after the move nobody may.
  for (int k = 0; k < 6; ++k) ASSERT_TRUE(store.AddImage(1, First, MakePictureFile(Temp, QString("first%1.jpg").arg(k), "JPEG", QSize(1600, 1200))));
  ASSERT_TRUE(store.AddImage(1, First, Temp.File("missing.jpg")));
  ASSERT_TRUE(store.AddImage(1, Second, Picture("second.png", "PNG", Qt::blue)));

  Commands.RefreshThumbnails();
  ASSERT_TRUE(Commands.IsBusy());
  Rowset.NextRecord();
  // The record moves while loads are still in flight, and the results that belong to First are
  // then thrown away.
  Commands.RecordChanged();
  Settle(Commands);

  ASSERT_EQ(StripNames(), QStringList({"second.png"}));
  EXPECT_EQ(Commands.Thumbnails()[0].Picture.pixelColor(1, 1), QColor(Qt::blue));
  for (const QStringList& shown : View.StripsShown)
    for (const QString& name : shown) EXPECT_FALSE(name.startsWith("first")) << "shown after the move: " << name.toStdString();
  EXPECT_EQ(View.Large.pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_EQ(Commands.LastLoadedItem(), Second);
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

// With the items page showing, ShowMainThumbNail has work to do, and Invalidate then has to cancel
// both it and the strip load.
TEST_F(ImageCommandsTest, ClosingWhilePicturesLoadShowsNothingAfterwards) {
  View.Images = false;
  TImageStore store(Database);
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(store.AddImage(1, First, MakePictureFile(Temp, QString("p%1.jpg").arg(k), "JPEG", QSize(1600, 1200))));
  Commands.RefreshThumbnails();
  Commands.ShowMainThumbNail();
  // Counted before Invalidate, so any strip shown after it would raise the count.
  const int shownBefore = int(View.StripsShown.size());
  Commands.Invalidate();
  Settle(Commands);
  EXPECT_EQ(View.StripsShown.size(), shownBefore);
  EXPECT_TRUE(View.Large.isNull());
  EXPECT_TRUE(View.Main.isNull());
  EXPECT_EQ(Commands.LastLoadedItem(), -1);
}

TEST_F(ImageCommandsTest, DeleteImageRemovesTheRowButNeverTheFile) {
  TImageStore store(Database);
  QStringList files;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    files << Picture(name);
    ASSERT_TRUE(store.AddImage(1, First, files.last()));
  }
  Commands.RefreshThumbnails();
  Settle(Commands);
  // Cleared so the later checks only see what the removals reported.
  View.StripsShown.clear();

  Commands.ThumbnailSelected(1);
  Commands.RemoveSelectedImage();
  Settle(Commands);
  EXPECT_EQ(StoredNames(First), QStringList({"a.png", "c.png"}));
  EXPECT_EQ(StripNames(), QStringList({"a.png", "c.png"}));
  // Removing index 1 of three slides c.png into index 1, so the selection stays at the same
  // position.
  EXPECT_EQ(Commands.SelectedIndex(), 1);  // the next one takes its place
  EXPECT_FALSE(View.Large.isNull());
  for (const QString& f : files) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

  Commands.RemoveSelectedImage();
  // Two removals without settling in between: the second acts on the selection the first one left.
  Commands.RemoveSelectedImage();
  Settle(Commands);
  EXPECT_TRUE(StripNames().isEmpty());
  // An empty strip is hidden and the large picture is cleared.
  EXPECT_FALSE(View.StripVisible);
  EXPECT_TRUE(View.Large.isNull());
  EXPECT_FALSE(Commands.CurrentItemHasImages());
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(ImageCommandsTest, ADamagedOrMissingPictureShownLargeGivesTheImageErrorBox) {
  struct Case {
    QString file;
    QString message;
  };
  const QString bad = Temp.File("bad.wmf");
  // Twelve bytes with a .wmf name that do not make a readable metafile.
  WriteBytes(bad, QByteArray("\xd7\xcd\xc6\x9a garbage", 12));
  const QString gone = Temp.File("gone.jpg");
  const QString text = Temp.File("notes.txt");
  WriteBytes(text, "x");
  const Case cases[] = {{bad, "bad.wmf is an invalid wmf file"},
                        {gone, "Image file not found:  " + gone},
                        {text, "Unsupported image file type:  .txt"}};
  for (const Case& c : cases) {
    // The log is cleared for each case, so the single call checked belongs to that file alone.
    Desktop.ClearLog();
    Desktop.AnswerButton(TButton::OK);
    Commands.ShowPicture(c.file);
    Settle(Commands);
    ASSERT_EQ(Desktop.Calls().size(), 1) << c.file.toStdString();
    EXPECT_EQ(Desktop.Calls()[0].Heading, "Image Error");
    EXPECT_EQ(Desktop.Calls()[0].Text, c.message);
    EXPECT_TRUE(View.Large.isNull());
  }
}

TEST_F(ImageCommandsTest, OpenInPictureProgramHandsTheFileToTheDesktop) {
  const QString a = Picture("my picture.png");
  TImageStore store(Database);
  ASSERT_TRUE(store.AddImage(1, First, a));
  Commands.RefreshThumbnails();
  Settle(Commands);
  Commands.OpenInPaint();
  // With the file present, the command only hands its URL to the desktop.
  ASSERT_EQ(Desktop.OpenedUrls().size(), 1);
  EXPECT_EQ(Desktop.OpenedUrls()[0], QUrl::fromLocalFile(a));

  // Once the file is gone, the command reports it and hands nothing to the desktop, so the URL
  // count stays at one.
  QFile::remove(a);
  Desktop.AnswerButton(TButton::OK);
  Commands.OpenInPaint();
  EXPECT_EQ(Desktop.Messages(), QStringList({"File not found:  " + a}));
  EXPECT_EQ(Desktop.OpenedUrls().size(), 1);
}

// No program for pictures: the user is told, with the file.
TEST_F(ImageCommandsTest, APictureNoProgramOpensIsReportedWithItsFile) {
  const QString a = Picture("my picture.png");
  TImageStore store(Database);
  ASSERT_TRUE(store.AddImage(1, First, a));
  Commands.RefreshThumbnails();
  Settle(Commands);
  // The desktop refuses the URL, so the URL attempt is logged first and the error box comes
  // second.
  Desktop.RefuseUrls(true);
  Desktop.AnswerButton(TButton::OK);
  Commands.OpenInPaint();
  ASSERT_EQ(Desktop.Calls().size(), 2);
  EXPECT_EQ(Desktop.Calls()[0].Type, TDesktopCall::UrlCall);
  EXPECT_EQ(Desktop.Calls()[1].Heading, "Unable to open the picture");
  EXPECT_EQ(Desktop.Calls()[1].MsgKind, TMsgKind::Error);
  // The path stands on a line of its own within the message.
  EXPECT_TRUE(Desktop.Calls()[1].Text.contains("\n" + a + "\n")) << Desktop.Calls()[1].Text.toStdString();
}

// The small picture comes from the item's first stored picture only; a second picture is never
// used in its place.
TEST_F(ImageCommandsTest, TheSmallPictureIsTheItemsFirstAndHidesWhenItIsGone) {
  View.Images = false;
  TImageStore store(Database);
  const QString red = Picture("red.png", "PNG", Qt::red);
  ASSERT_TRUE(store.AddImage(1, First, red));
  ASSERT_TRUE(store.AddImage(1, First, Picture("blue.png", "PNG", Qt::blue)));
  Commands.ShowMainThumbNail();
  Settle(Commands);
  ASSERT_FALSE(View.Main.isNull());
  EXPECT_EQ(View.Main.pixelColor(1, 1), QColor(Qt::red));
  // The first picture moved away: no small picture, even though the second is there.
  QFile::remove(red);
  // With red.png removed, the small picture is hidden even though blue.png still exists.
  Commands.ShowMainThumbNail();
  Settle(Commands);
  EXPECT_TRUE(View.Main.isNull());
}
