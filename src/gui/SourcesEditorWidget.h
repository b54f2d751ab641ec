#pragma once

#include <string>

namespace ofx {
namespace velmora {

class BaseSurface;
class CmdManager;
class MediaServer;
class RadioList;
class SurfaceManager;

/// The source lists of source selection mode, and the one place where a
/// surface's source is changed.
///
/// It shows up to three lists of radio buttons, "Images", "Videos" and "FBOs",
/// built once at setup from what the media server offers (the first list that
/// has items at (20, 20), each next one 230 pixels to the right); lists
/// without items are never shown. A choice in a list becomes an undoable
/// `SetSourceCmd` for the selected surface. The source commands call back the
/// `set...Source` and `clearSource` operations, which release the selected
/// surface's old source and load the new one through the media server, so
/// that sources are shared by reference count.
///
/// Order of use: `setSurfaceManager`, `setMediaServer`, `setCmdManager`, then
/// `setup`, before anything else. The three collaborators are not owned; the
/// media server must outlive the widget (the destructor unsubscribes from it).
/// The widget owns its three lists. Main thread only; `draw` needs the
/// window's GL context.
class SourcesEditorWidget {
public:
    /// No collaborators and no lists yet.
    SourcesEditorWidget();
    /// Unsubscribes from the media server and deletes the lists.
    ~SourcesEditorWidget();

    // The lists and the media server hold listeners bound to this address.
    SourcesEditorWidget(const SourcesEditorWidget&) = delete;
    SourcesEditorWidget& operator=(const SourcesEditorWidget&) = delete;

    /// Stores the surface manager (not owned) whose selected surface the
    /// widget works on.
    void setSurfaceManager(SurfaceManager* surfaceManager);
    /// Stores the command manager (not owned) that executes the lists' choices.
    void setCmdManager(CmdManager* cmdManager);
    /// Moves the widget's listeners from the media server set before (if any)
    /// to `mediaServer` (not owned, never deleted here). Null is fatal: logs
    /// "New media server is 0" and ends the process with status 1.
    void setMediaServer(MediaServer* mediaServer);
    /// Removes the widget's listeners from its media server and forgets it, so
    /// that the server may be destroyed before the widget (the hub that holds
    /// the widget outlives every application). Nothing when none is set.
    void detachMediaServer();
    /// The media server set last; null before the first `setMediaServer`.
    MediaServer* getMediaServer() const;

    /// Builds the lists from the media server's current offer (`createSelectors`).
    void setup();
    /// With a surface selected, draws each list that has items (images,
    /// videos, FBOs); otherwise nothing. Needs the GL context.
    void draw();
    /// On entering source selection mode: with a surface selected, rebuilds
    /// the toggles of each list that has items and shows the surface's current
    /// source as chosen; otherwise logs the notice "No surface selected. Not
    /// enabling and not showing source list." and does nothing else.
    void enable();
    /// On leaving source selection mode: deletes the toggles of each list that has items.
    void disable();

    /// Shows `id` (a path, or a generated source's name) as the one chosen item
    /// of whichever list holds it, without executing anything. An empty `id`
    /// logs the notice "Path is empty" and switches every item off; an id that
    /// no list holds logs the warning "Could not find option in any of the
    /// source lists".
    void selectSourceRadioButton(const std::string& id);

    /// Listener of the images list: executes a `SetSourceCmd` for the selected
    /// surface with the chosen path. Issues nothing when no surface is
    /// selected (logs the warning "No surface selected").
    void handleImageSelected(std::string& path);
    /// The same for the videos list.
    void handleVideoSelected(std::string& path);
    /// The same for the FBOs list, with a generated source's name.
    void handleFboSelected(std::string& name);

    /// Gives the selected surface the image at `path`: switches the other two
    /// lists off, releases the surface's old source and loads the image through
    /// the media server. With no surface selected logs the warning "No surface
    /// selected" and changes nothing. `path` is taken by value, so it may be
    /// the old source's own path, which goes with the source.
    void setImageSource(std::string path);
    /// The same with the video at `path`.
    void setVideoSource(std::string path);
    /// The same with the registered generated source `name`.
    void setFboSource(std::string name);
    /// Releases the selected surface's source and gives the surface its own
    /// default source back. With no surface selected logs the warning "No
    /// surface selected" and changes nothing.
    void clearSource();

    /// Subscribes the media-server handlers below (priority 200); the video
    /// loaded and unloaded events get none. Without a media server logs the
    /// error "Media server not set".
    void addMediaServerListeners();
    /// Removes what `addMediaServerListeners` subscribed; without a media
    /// server logs the error "Media server not set".
    void removeMediaServerListeners();

    /// Logs the notice "Image path: " with `path`.
    void handleImageAdded(std::string& path);
    // The other media-server announcements need no action here.
    void handleImageRemoved(std::string& path);
    void handleVideoAdded(std::string& path);
    void handleVideoRemoved(std::string& path);
    void handleImageLoaded(std::string& path);
    void handleImageUnloaded(std::string& path);
    void handleFboSourceAdded(std::string& name);
    void handleFboSourceRemoved(std::string& name);
    void handleFboSourceLoaded(std::string& name);
    void handleFboSourceUnloaded(std::string& name);

    /// The three lists (owned by the widget; null before `setup`).
    RadioList* getImageSelector() const { return imageSelector; }
    RadioList* getVideoSelector() const { return videoSelector; }
    RadioList* getFboSelector() const { return fboSelector; }

private:
    /// Creates the three lists, sets up those the media server has items for,
    /// subscribes to their choices and places them side by side.
    void createSelectors();
    /// Deletes the lists, unsubscribing from them.
    void deleteSelectors();
    /// Unloads the selected surface's current source from the media server.
    void releaseSelectedSource();
    /// The selected surface with its old source released, ready for a new
    /// one; null after the warning "No surface selected" when there is none.
    BaseSurface* surfaceToChange();
    /// Issues a `SetSourceCmd` of `sourceType` for the selected surface.
    void issueSetSource(int sourceType, const std::string& id);

    MediaServer* mediaServer;
    SurfaceManager* surfaceManager;
    RadioList* imageSelector;
    RadioList* videoSelector;
    RadioList* fboSelector;
    CmdManager* cmdManager;
};

} // namespace velmora
} // namespace ofx
