// What the windows around the album view learn from it: the one interface
// through which the view (and its document) tells the widget layer that
// something it shows has changed. Every notification has an empty default;
// tools and tests observe only what they need.
#pragma once

class IViewObserver {
public:
    virtual ~IViewObserver() = default;
    // The document's title.
    virtual void TitleChanged() {}
    // The document's modified state (the Save command, for instance).
    virtual void ModifiedChanged() {}
    // Another page is shown, or the page's effect changed: the page and
    // effect panes of the status bar.
    virtual void PageChanged() {}
    // The whole page area is to be shown again (a new album, an opened one).
    virtual void PageDisplayChanged() {}
    // The edit rectangle changed: scroll sizes, the contents window's layout.
    virtual void EditRectChanged() {}
    // The contents window redraws its entries, or rebuilds itself.
    virtual void ContentsChanged(bool /*rebuild*/) {}
    // The image disc was changed: the image-disc window reads it again.
    virtual void DiscChanged() {}
    // A disc was made or opened: the image-disc window comes up to show it.
    virtual void ShowDiscWindow() {}
    // The bitmap folder's thumbnails start afresh.
    virtual void BitmapFolderChanged() {}
    // The view made the bitmap folder's list afresh: the bitmap window and
    // the contents window draw again.
    virtual void BitmapListRebuilt() {}
    // The selected object changed.
    virtual void SelectionChanged() {}
    // The main window is to come to the front (after a disc prompt).
    virtual void ActivateMainWindow() {}
    // Automatic playback has started or ended: the commands follow.
    virtual void PlaybackChanged() {}
};
