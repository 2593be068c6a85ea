#pragma once
// The picture commands of the item screen, free of its windows: the pictures of the current
// item (ItemImages), attaching and removing them, the strip of thumbnails with its selection,
// the large picture and the small one on the Items page, and opening a picture in the user's
// picture program. Every question goes through TDesktop; what is shown goes through
// TImageView, whose hooks may all do nothing.
//
// Pictures are read off the window's thread and arrive later. Each kind of read carries the
// generation it was started in; a record change, a reload or a close starts a new one, and a
// result of an older generation is dropped instead of being shown under the wrong record.
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "widgets/voPictureLoad.h"
#include "data/images/voImageStore.h"

class TDatabase;
class TDesktop;
class TItemRowset;

struct TThumbnail {
  QString FileName;
  qint64 Key = 0;
  QString Caption;  // the file name without its folder
  QImage Picture;   // null until it has been read (or when it cannot be)
  bool Unreadable = false;  // read, and it could not be drawn
};

class TImageView {
public:
  virtual ~TImageView() = default;
  // The item screen is on top with that page showing.
  virtual bool ImagesShowing() const { return false; }
  virtual bool ItemsShowing() const { return false; }
  // The size the large picture is shown at (device pixels); it is read no larger.
  virtual QSize LargePictureBound() const { return {}; }
  // The list of thumbnails changed (added, removed, cleared); one picture of it arrived.
  virtual void StripChanged() {}
  virtual void ThumbnailArrived(int /*index*/) {}
  virtual void SelectThumbnail(int /*index*/) {}
  virtual void ShowStrip(bool /*visible*/) {}
  virtual void FocusStrip() {}
  virtual void ShowLargePicture(const QImage& /*picture*/) {}
  virtual void ClearLargePicture() {}
  virtual void ShowMainThumbnail(const QImage& /*picture*/) {}
  virtual void HideMainThumbnail() {}
  virtual void UpdateCommands() {}
};

class TImageCommands : public QObject {
  Q_OBJECT
public:
  // Thumbnails are read at the cache's large size and shown smaller.
  static constexpr int ThumbnailEdge = 256;
  // How many pictures are read at once.
  static int ReadThreadCount();

  TImageCommands(TItemRowset& items, TDatabase& database, TDesktop& desktop, QObject* parent = nullptr);
  ~TImageCommands() override;
  void SetView(TImageView* view) { Screen = view ? view : &NoView; }

  // --- the current item's pictures ---------------------------------------------------------------
  // Reads ItemImages again ("file,key" in the order attached); false when they could not be read.
  bool LoadItemImages();
  bool ItemHasImages();
  const QStringList& ItemImages() const { return Images; }
  // Whether the current item has pictures, as last read; false before they were read for it.
  bool CurrentItemHasImages() const;

  // --- commands ------------------------------------------------------------------------------------
  void AttachImages();
  // The files chosen in the picture dialog or dropped on the Images page.
  void AttachFiles(const QStringList& fileNames);
  void RemoveSelectedImage();
  void OpenInPaint();

  // --- the strip, the large picture and the small one -----------------------------------------------
  void RefreshThumbnails();
  void LoadThumbnails();
  void ShowThumbnailPicture(int index);
  void ShowPicture(const QString& fileName);
  void ShowMainThumbNail();
  // The user selected a thumbnail in the strip.
  void ThumbnailSelected(int index);
  // The current record may have changed: a strip of another item is rebuilt or dropped.
  void RecordChanged();
  // Forgets what was loaded and drops every read in flight (the screen closes, a folder opens).
  void Invalidate();

  const QList<TThumbnail>& Thumbnails() const { return Strip; }
  int SelectedIndex() const { return Selected; }
  // A picture of the current item is chosen in the strip; its file is there and readable now.
  bool HasSelectedPicture() const;
  bool SelectedPictureReadable() const;
  qint64 LastLoadedItem() const { return LastLoaded; }
  // Reads are still in flight or the strip is still being filled.
  bool IsBusy() const { return InFlight > 0 || StripLoading; }

signals:
  // Nothing is in flight any more (tests and benchmarks wait for it).
  void Settled();

private:
  struct TSlot {
    TImageEntry Entry;
    bool Arrived = false;
    bool Exists = false;
    QImage Picture;
  };
  struct TThumbRead {
    bool Exists = false;
    QImage Picture;
  };

  TImageView& View() { return *Screen; }
  qint64 CurrentItemKey() const;
  bool CanAttach() const;
  // Runs `read` off the window's thread and hands its result to `done` here, unless the
  // generation moved on meanwhile.
  template <class R>
  void Start(std::function<R()> read, std::function<void(const R&)> done, const std::shared_ptr<std::atomic<int>>& counter);
  void Finished();
  void CommitArrivedSlots();
  void FinishStrip();
  void AddThumbnail(const QString& fileName, qint64 key);
  void ReadThumbnailPicture(qint64 key, const QString& fileName);
  void SelectAndShow(int index);

  TItemRowset& Items;
  TDatabase& Database;
  TDesktop& Desktop;
  TImageView NoView;
  TImageView* Screen = &NoView;
  QThreadPool Pool;

  QStringList Images;
  qint64 ImagesOf = -1;  // the item ItemImages was read for
  QList<TThumbnail> Strip;
  int Selected = -1;
  qint64 LastLoaded = -1;  // the item the strip was last filled for; -1 to rebuild

  std::shared_ptr<std::atomic<int>> StripGeneration = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> LargeGeneration = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> MainGeneration = std::make_shared<std::atomic<int>>(0);
  QList<TSlot> Slots;  // the strip being filled, in ItemImages order
  int NextSlot = 0;
  qint64 LoadingItem = -1;
  bool StripLoading = false;
  bool Committing = false;
  int InFlight = 0;
};

// A thumbnail of a picture file: from the desktop's cache when it is fresh there, otherwise
// read at reduced size and put into the cache at both its sizes. Null when the file cannot be
// read.
QImage ReadThumbnail(const QString& fileName);
