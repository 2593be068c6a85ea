#include "screens/items/voImageCommands.h"

#include <algorithm>

#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "base/voCommon.h"
#include "base/voMessages.h"
#include "widgets/voThumbnailCache.h"
#include "data/items/voItemRowset.h"
#include "base/TDesktop.h"

namespace {

const char* const ImageErrorHeading = "Image Error";
const char* const FileNotFoundHeading = "Image File Not Found";

QString BareName(const QString& fileName) { return QFileInfo(fileName).fileName(); }

}  // namespace

QImage ReadThumbnail(const QString& fileName) {
  QImage cached = ReadCachedThumbnail(fileName, TThumbnailSize::Large);
  if (!cached.isNull()) return cached;
  const int edge = TImageCommands::ThumbnailEdge;
  const TPictureRead read = ReadPicture(fileName, QSize(edge, edge));
  if (read.Status != TPictureStatus::Ok) return {};
  // Both sizes of the cache, for file managers showing the smaller one; the small one costs a
  // scale of the large and a tiny PNG, next to nothing beside the decode.
  WriteCachedThumbnail(fileName, TThumbnailSize::Large, read.Image);
  WriteCachedThumbnail(fileName, TThumbnailSize::Normal, read.Image);
  return read.Image;
}

TImageCommands::TImageCommands(TItemRowset& items, TDatabase& database, TDesktop& desktop, QObject* parent)
    : QObject(parent), Items(items), Database(database), Desktop(desktop) {
  Pool.setMaxThreadCount(ReadThreadCount());
}

int TImageCommands::ReadThreadCount() {
  // Each read waits on the disk or on the converter as much as on a core.
  return std::max(2, QThread::idealThreadCount());
}

TImageCommands::~TImageCommands() {
  Invalidate();
  Pool.waitForDone();
}

qint64 TImageCommands::CurrentItemKey() const {
  if (Items.CurrentIndex() < 0 || Items.State() == TRowsetState::Insert) return -1;
  const QVariant key = Items.FieldValue(QStringLiteral("FItemKey"));
  return key.isNull() ? -1 : key.toLongLong();
}

bool TImageCommands::CanAttach() const {
  return Items.State() == TRowsetState::Browse && Items.RecordCount() > 0 && CurrentItemKey() >= 0;
}

// --- the current item's pictures ------------------------------------------------------------------

bool TImageCommands::LoadItemImages() {
  Images.clear();
  const qint64 key = CurrentItemKey();
  ImagesOf = key;
  if (key < 0) return true;
  TImageStore store(Database);
  const std::optional<QList<TImageEntry>> entries = store.ItemImages(key);
  if (!entries) {
    ImagesOf = -1;
    return false;
  }
  for (const TImageEntry& entry : *entries) Images << ImageListEntry(entry);
  return true;
}

bool TImageCommands::ItemHasImages() {
  LoadItemImages();
  return !Images.isEmpty();
}

bool TImageCommands::CurrentItemHasImages() const {
  return ImagesOf >= 0 && ImagesOf == CurrentItemKey() && !Images.isEmpty();
}

// --- reads off the window's thread --------------------------------------------------------------

template <class R>
void TImageCommands::Start(std::function<R()> read, std::function<void(const R&)> done,
                           const std::shared_ptr<std::atomic<int>>& counter) {
  const int generation = counter->load();
  auto* watcher = new QFutureWatcher<R>(this);
  ++InFlight;
  connect(watcher, &QFutureWatcher<R>::finished, this, [this, watcher, done, counter, generation] {
    watcher->deleteLater();
    if (counter->load() == generation) done(watcher->result());
    Finished();
  });
  // A read that became stale before it started is not worth its time.
  watcher->setFuture(QtConcurrent::run(&Pool, [read, counter, generation]() -> R {
    if (counter->load() != generation) return R{};
    return read();
  }));
}

void TImageCommands::Finished() {
  --InFlight;
  if (!IsBusy()) emit Settled();
}

// --- commands ------------------------------------------------------------------------------------

void TImageCommands::AttachImages() {
  if (CanAttach()) {
    TFileDialogRequest request;
    request.Caption = QStringLiteral("Add Image");
    request.Filters = {QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.ico *.wmf *.emf *.png *.gif *.webp *.tif *.tiff)"),
                       QStringLiteral("All files (*)")};
    const QStringList chosen = Desktop.PictureFileNames(request);
    if (!chosen.isEmpty()) {
      AttachFiles(chosen);
      return;
    }
  }
  View().UpdateCommands();
  LastLoaded = -1;
}

void TImageCommands::AttachFiles(const QStringList& fileNames) {
  if (CanAttach()) {
    const qint64 item = CurrentItemKey();
    TImageStore store(Database);
    bool attached = false;
    // Every file is checked on its own: one refusal names that file and the others still go in.
    for (const QString& fileName : fileNames) {
      if (!IsImageExtension(ImageExtension(fileName))) {
        Desktop.MessageBox(FormatMessage(52, BareName(fileName)), TMsgKind::Error, TButtons::OK);
        continue;
      }
      if (!QFileInfo(fileName).isFile()) {
        Desktop.MessageBox(FormatMessage(50, fileName), TMsgKind::Error, TButtons::OK);
        continue;
      }
      const std::optional<qint64> key = store.AddImage(Items.FolderKey(), item, fileName);
      if (!key) {
        Desktop.MessageBox(store.LastError(), TMsgKind::Error, TButtons::OK);
        continue;
      }
      attached = true;
      if (!StripLoading) AddThumbnail(fileName, *key);
    }
    LoadItemImages();
    if (attached) {
      if (StripLoading) {
        // The strip is still being filled for this item: filled again, it lists the new ones too.
        LoadThumbnails();
      } else if (View().ImagesShowing() && !Strip.isEmpty()) {
        View().ShowStrip(true);
        SelectAndShow(int(Strip.size()) - 1);
      }
    }
    ShowMainThumbNail();
  }
  View().UpdateCommands();
  LastLoaded = -1;
}

void TImageCommands::RemoveSelectedImage() {
  if (!View().ImagesShowing() || Strip.isEmpty()) return;
  if (Selected >= 0 && Selected < Strip.size()) {
    TImageStore store(Database);
    if (!store.DeleteImageRow(Strip[Selected].Key)) {
      Desktop.MessageBox(store.LastError(), TMsgKind::Error, TButtons::OK);
      return;
    }
    LoadItemImages();
    Strip.removeAt(Selected);
    ++*LargeGeneration;
    View().ClearLargePicture();
    // The next picture takes the removed one's place in the selection.
    Selected = Strip.isEmpty() ? -1 : std::min<int>(Selected, int(Strip.size()) - 1);
    View().StripChanged();
    if (Strip.isEmpty()) View().ShowStrip(false);
    View().SelectThumbnail(Selected);
  }
  ShowThumbnailPicture(Selected);
  ShowMainThumbNail();
  View().UpdateCommands();
}

bool TImageCommands::HasSelectedPicture() const {
  if (Selected < 0 || Selected >= Strip.size() || !CurrentItemHasImages()) return false;
  // The strip may still be the one of the record left a moment ago.
  const qint64 key = Strip[Selected].Key;
  return std::any_of(Images.cbegin(), Images.cend(),
                     [key](const QString& text) { return SplitImageEntry(text).Key == key; });
}

bool TImageCommands::SelectedPictureReadable() const {
  if (!HasSelectedPicture()) return false;
  const QFileInfo file(Strip[Selected].FileName);
  return file.isFile() && file.isReadable();
}

void TImageCommands::OpenInPaint() {
  if (Selected < 0 || Selected >= Strip.size()) return;
  const QString fileName = Strip[Selected].FileName;
  if (!QFileInfo(fileName).isFile()) {
    Desktop.MessageBox(FormatMessage(31, fileName), TMsgKind::Error, TButtons::OK);
    return;
  }
  // The desktop's own program for pictures of this kind, the user's viewer or editor.
  if (!Desktop.OpenUrl(QUrl::fromLocalFile(fileName)))
    Desktop.HeadingBox(GetMessage(1624), FormatMessage(1625, fileName), TMsgKind::Error, TButtons::OK);
}

// --- the strip ---------------------------------------------------------------------------------------

void TImageCommands::RefreshThumbnails() {
  if (CurrentItemKey() == LastLoaded && LastLoaded >= 0) {
    if (View().ImagesShowing() && !Strip.isEmpty()) View().FocusStrip();
    return;
  }
  ++*LargeGeneration;
  View().ClearLargePicture();
  LoadThumbnails();
}

void TImageCommands::LoadThumbnails() {
  ++*StripGeneration;
  // The strip no longer shows the item it was last filled for; a move back to that item
  // before this fill ends must fill it again.
  LastLoaded = -1;
  Strip.clear();
  Selected = -1;
  Slots.clear();
  NextSlot = 0;
  View().StripChanged();
  View().ShowStrip(true);
  LoadItemImages();
  LoadingItem = CurrentItemKey();
  for (const QString& text : Images) {
    const TImageEntry entry = SplitImageEntry(text);
    // Kinds the program does not show are left out without a word.
    if (IsImageExtension(ImageExtension(entry.FileName))) Slots.append({entry, false, false, {}});
  }
  StripLoading = true;
  for (int k = 0; k < Slots.size(); ++k) {
    const QString fileName = Slots[k].Entry.FileName;
    Start<TThumbRead>(
        [fileName]() -> TThumbRead {
          if (!QFileInfo(fileName).isFile()) return {false, {}};
          return {true, ReadThumbnail(fileName)};
        },
        [this, k](const TThumbRead& read) {
          if (k >= Slots.size()) return;
          Slots[k].Arrived = true;
          Slots[k].Exists = read.Exists;
          Slots[k].Picture = read.Picture;
          CommitArrivedSlots();
        },
        StripGeneration);
  }
  CommitArrivedSlots();
}

// The pictures may arrive in any order; they join the strip, and missing files are asked
// about, in the order the item lists them.
void TImageCommands::CommitArrivedSlots() {
  // A question's own event loop lets more results in: they wait for this loop.
  if (Committing || !StripLoading) return;
  Committing = true;
  const int generation = StripGeneration->load();
  while (NextSlot < Slots.size() && Slots[NextSlot].Arrived) {
    const TSlot slot = Slots[NextSlot++];
    if (slot.Exists) {
      Strip.append({slot.Entry.FileName, slot.Entry.Key, BareName(slot.Entry.FileName), slot.Picture,
                    slot.Picture.isNull()});
      View().StripChanged();
      if (Strip.size() == 1 && View().ImagesShowing()) SelectAndShow(0);
      continue;
    }
    const QString question = FormatMessage(31, slot.Entry.FileName) + QStringLiteral("\n\nRemove image filename from database?");
    if (Desktop.HeadingBox(QLatin1String(FileNotFoundHeading), question, TMsgKind::Error, TButtons::YesNo) ==
        TButton::Yes) {
      TImageStore store(Database);
      if (!store.DeleteImageRow(slot.Entry.Key))
        Desktop.MessageBox(store.LastError(), TMsgKind::Error, TButtons::OK);
    }
    // The user may have moved on while the question was open.
    if (StripGeneration->load() != generation) {
      Committing = false;
      CommitArrivedSlots();  // the strip of the item moved to may be waiting
      return;
    }
  }
  Committing = false;
  if (NextSlot >= Slots.size()) FinishStrip();
}

void TImageCommands::FinishStrip() {
  StripLoading = false;
  Slots.clear();
  LastLoaded = LoadingItem;
  LoadItemImages();  // a missing file's row may be gone
  if (View().ImagesShowing()) {
    View().ShowStrip(!Strip.isEmpty());
    if (!Strip.isEmpty()) View().FocusStrip();
  }
  View().UpdateCommands();
  if (!IsBusy()) emit Settled();
}

void TImageCommands::AddThumbnail(const QString& fileName, qint64 key) {
  Strip.append({fileName, key, BareName(fileName), {}});
  View().StripChanged();
  ReadThumbnailPicture(key, fileName);
}

void TImageCommands::ReadThumbnailPicture(qint64 key, const QString& fileName) {
  Start<QImage>([fileName] { return ReadThumbnail(fileName); },
                [this, key](const QImage& picture) {
                  for (int k = 0; k < Strip.size(); ++k)
                    if (Strip[k].Key == key) {
                      Strip[k].Picture = picture;
                      Strip[k].Unreadable = picture.isNull();
                      View().ThumbnailArrived(k);
                    }
                },
                StripGeneration);
}

void TImageCommands::SelectAndShow(int index) {
  Selected = index;
  View().SelectThumbnail(index);
  ShowThumbnailPicture(index);
}

void TImageCommands::ThumbnailSelected(int index) {
  if (index == Selected || index >= Strip.size()) return;
  Selected = index;
  ShowThumbnailPicture(index);
  View().UpdateCommands();
}

void TImageCommands::ShowThumbnailPicture(int index) {
  if (index < 0 || index >= Strip.size()) return;
  ShowPicture(Strip[index].FileName);
}

void TImageCommands::ShowPicture(const QString& fileName) {
  ++*LargeGeneration;
  View().ClearLargePicture();
  QSize bound = View().LargePictureBound();
  if (bound.isEmpty()) bound = QSize(4096, 4096);
  Start<TPictureRead>([fileName, bound] { return ReadPicture(fileName, bound); },
                      [this, fileName](const TPictureRead& read) {
                        if (read.Status == TPictureStatus::Ok)
                          View().ShowLargePicture(read.Image);
                        else
                          Desktop.HeadingBox(QLatin1String(ImageErrorHeading), PictureReadMessage(read, fileName),
                                             TMsgKind::Error, TButtons::OK);
                        View().UpdateCommands();
                      },
                      LargeGeneration);
}

void TImageCommands::ShowMainThumbNail() {
  ++*MainGeneration;
  if (!View().ItemsShowing()) return;
  if (!ItemHasImages()) {
    View().HideMainThumbnail();
    return;
  }
  const QString fileName = SplitImageEntry(Images.constFirst()).FileName;
  Start<QImage>([fileName] { return QFileInfo(fileName).isFile() ? ReadThumbnail(fileName) : QImage(); },
                [this](const QImage& picture) {
                  if (picture.isNull())
                    View().HideMainThumbnail();
                  else
                    View().ShowMainThumbnail(picture);
                },
                MainGeneration);
}

void TImageCommands::RecordChanged() {
  if (View().ImagesShowing()) {
    const qint64 stripOf = StripLoading ? LoadingItem : LastLoaded;
    if (CurrentItemKey() != stripOf || stripOf < 0) RefreshThumbnails();
    return;
  }
  // Off the page, a strip being filled for another item is dropped; the page rebuilds it.
  if (StripLoading && CurrentItemKey() != LoadingItem) Invalidate();
}

void TImageCommands::Invalidate() {
  ++*StripGeneration;
  ++*LargeGeneration;
  ++*MainGeneration;
  LastLoaded = -1;
  Slots.clear();
  NextSlot = 0;
  const bool wasLoading = StripLoading;
  StripLoading = false;
  if (wasLoading && !IsBusy()) emit Settled();
}
