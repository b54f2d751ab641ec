/*
 * Gives a host program one object to drive the editor with, turning each call into work on the
 * `application` member it holds. Most methods pass their arguments straight on, so checks, undo
 * steps and mode rules are applied further down. Key and mouse callbacks first pack their plain
 * numbers into openFrameworks event records. Preset cloning and erasing, the counts, the selection
 * queries and `togglePauseForSurface` reach past the application to its surface manager.
 * Construction makes the media folders before the application, since the media server lists them
 * while it is being built.
 */
#include "ofxVelmora.h"

#include <iostream>

#include "ofLog.h"

#include "application/PresentationMode.h"
#include "application/ProjectionMappingMode.h"
#include "application/TextureMappingMode.h"
#include "project/SettingsLoader.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceStack.h"

using ofx::velmora::Mode;

namespace {

// Every field gets a value, so no handler reads an indeterminate one; `key` is the one that
// carries information. Presses and releases share this record, `type` included, so what tells them
// apart is which application method receives it.
ofKeyEventArgs keyRecord(int key) {
    ofKeyEventArgs args;
    args.type = ofKeyEventArgs::Pressed;
    args.key = 0;
    args.keycode = 0;
    args.scancode = 0;
    args.codepoint = 0;
    args.isRepeat = false;
    args.modifiers = 0;
    args.key = key;
    return args;
}

// Unlike `keyRecord`, the caller's `type` replaces the initial `Pressed`, so a drag arrives marked
// `Dragged`. Window pixels become floats because the event record stores its position that way;
// modifiers and scroll stay at zero.
ofMouseEventArgs mouseRecord(int x, int y, int button, ofMouseEventArgs::Type type) {
    ofMouseEventArgs args;
    args.type = ofMouseEventArgs::Pressed;
    args.button = 0;
    args.modifiers = 0;
    args.scrollX = 0.0f;
    args.scrollY = 0.0f;
    args.x = static_cast<float>(x);
    args.y = static_cast<float>(y);
    args.button = button;
    args.type = type;
    return args;
}

} // namespace

// The data folder and its media folders are made before the application is:
// its media server lists them, and copies media from the boot folder and the
// USB sticks into them, while it is being built. The comma keeps that ahead of
// the member's construction without a member of its own; a folder that cannot
// be made is reported there, and again when setup writes the default project.
ofxVelmora::ofxVelmora() : application((ofx::velmora::SettingsLoader::instance()->makeFolders(""), ofx::velmora::Application())) {}
ofxVelmora::~ofxVelmora() = default;

void ofxVelmora::setup() { application.setup(); }
void ofxVelmora::update() { application.update(); }
void ofxVelmora::draw() { application.draw(); }

void ofxVelmora::keyPressed(int key) {
    ofKeyEventArgs args = keyRecord(key);
    application.onKeyPressed(args);
}

void ofxVelmora::keyReleased(int key) {
    ofKeyEventArgs args = keyRecord(key);
    application.onKeyReleased(args);
}

void ofxVelmora::mousePressed(int x, int y, int button) {
    ofMouseEventArgs args = mouseRecord(x, y, button, ofMouseEventArgs::Pressed);
    application.onMousePressed(args);
}

void ofxVelmora::mouseReleased(int x, int y, int button) {
    ofMouseEventArgs args = mouseRecord(x, y, button, ofMouseEventArgs::Released);
    application.onMouseReleased(args);
}

void ofxVelmora::mouseDragged(int x, int y, int button) {
    ofMouseEventArgs args = mouseRecord(x, y, button, ofMouseEventArgs::Dragged);
    application.onMouseDragged(args);
}

void ofxVelmora::registerFboSource(ofx::velmora::FboSource& source) { application.addFboSource(source); }
void ofxVelmora::registerFboSource(ofx::velmora::FboSource* source) { application.addFboSource(source); }

void ofxVelmora::setPreset(unsigned int i) { application.setPreset(i); }
void ofxVelmora::setNextPreset() { application.setNextPreset(); }

// The selection is dropped first, while the preset it was made in is still the active one; cloning
// then changes which preset is active. Both calls go to the surface manager directly, so no
// command is recorded for `undo`.
void ofxVelmora::cloneActivePreset() {
    application.getSurfaceManager()->deselectSurface();
    application.getSurfaceManager()->cloneActivePreset();
}

// Deselecting has to come before the erase, so that no selection is left over from a preset that
// is gone.
void ofxVelmora::eraseActivePreset() {
    application.getSurfaceManager()->deselectSurface();
    application.getSurfaceManager()->eraseActivePreset();
}

unsigned int ofxVelmora::getNumPresets() { return application.getSurfaceManager()->getNumPresets(); }

// Signed, unlike `getNumPresets`, to leave room for -1. Test for -1 before comparing the two: in a
// mixed comparison it converts to the largest unsigned value and looks like an index past the end.
int ofxVelmora::getActivePresetIndex() { return application.getSurfaceManager()->getActivePresetIndex(); }

unsigned int ofxVelmora::getNumSurfaces() {
    return static_cast<unsigned int>(application.getSurfaceManager()->getActivePreset()->getSurfaces().size());
}

int ofxVelmora::getSelectedSurface() { return application.getSurfaceManager()->getSelectedSurfaceIndex(); }

int ofxVelmora::getSelectedVertex() { return application.getSurfaceManager()->getSelectedVertexIndex(); }

void ofxVelmora::createSurface(ofx::velmora::SurfaceType type) { application.createSurface(type); }

// The count is read once, so the printed number is the one tested, and a missing active preset
// throws before anything is printed. With 3 surfaces, index 2 is erased, 3 fails because 3 > 3 is
// false, and -1 becomes 4294967295 with a 32-bit `unsigned int` and fails too.
void ofxVelmora::eraseSurface(int i) {
    const unsigned int count = getNumSurfaces();
    std::cout << "numSurfaces: " << count << ", i: " << i << std::endl;
    // Compared as unsigned, so a negative index never qualifies.
    if (count != 0 && count > static_cast<unsigned int>(i)) application.eraseSurface(i);
}

// These edits go through the application, which wraps them in undoable commands. Calling the
// surface manager from here instead would change the surfaces without an entry in the undo
// history.
void ofxVelmora::duplicateSurface() { application.duplicateSurface(); }
void ofxVelmora::selectSurface(int i) { application.selectSurface(i); }
void ofxVelmora::selectNextSurface() { application.selectNextSurface(); }
void ofxVelmora::selectPrevSurface() { application.selectPrevSurface(); }
void ofxVelmora::deselect() { application.deselect(); }
void ofxVelmora::togglePerspective() { application.togglePerspective(); }
void ofxVelmora::moveLayerUp() { application.moveLayerUp(); }
void ofxVelmora::moveLayerDown() { application.moveLayerDown(); }
void ofxVelmora::scaleUp() { application.scaleUp(); }
void ofxVelmora::scaleDown() { application.scaleDown(); }
void ofxVelmora::moveSelection(ofx::velmora::Vec3 by) { application.moveSelection(by); }
void ofxVelmora::addGridColumn() { application.addGridColumn(); }
void ofxVelmora::removeGridColumn() { application.removeGridColumn(); }
void ofxVelmora::addGridRow() { application.addGridRow(); }
void ofxVelmora::removeGridRow() { application.removeGridRow(); }
void ofxVelmora::selectNextVertex() { application.selectNextVertex(); }
void ofxVelmora::selectPrevVertex() { application.selectPrevVertex(); }
void ofxVelmora::selectVertex(int surface, int vertex) { application.selectVertex(surface, vertex); }
void ofxVelmora::selectNextTexCoord() { application.selectNextTexCoord(); }
void ofxVelmora::selectPrevTexCoord() { application.selectPrevTexCoord(); }

void ofxVelmora::setNextSource() { application.setNextSource(); }
void ofxVelmora::setFboSource(std::string name) { application.setFboSource(name); }
void ofxVelmora::setVideoSource(std::string name, bool loop) { application.setVideoSource(name, loop); }
void ofxVelmora::setImageSource(std::string name) { application.setImageSource(name); }
void ofxVelmora::togglePause() { application.togglePause(); }

// The surface is picked by index, so nothing needs to be selected. The media server shares one
// source among all users of a path, so toggling it also affects other surfaces showing the same
// video.
void ofxVelmora::togglePauseForSurface(unsigned int i) {
    ofx::velmora::BaseSurface* surface = application.getSurfaceManager()->getActivePreset()->getSurfaces().at(i);
    ofx::velmora::BaseSource* source = surface->getSource();
    if (source->getType() == ofx::velmora::SourceType::Video) source->togglePause();
}

// This and the next two act on loaded videos, not on a selection. Loading a project loads the
// sources of all its presets, so videos of inactive presets are affected as well.
void ofxVelmora::restart() { application.restart(); }
void ofxVelmora::pause() { application.pause(); }
void ofxVelmora::resume() { application.resume(); }

void ofxVelmora::setMode(Mode m) {
    switch (m) {
    case ofx::velmora::Presentation:
        application.setPresentationMode();
        break;
    case ofx::velmora::TextureMapping:
        application.setTextureMode();
        break;
    case ofx::velmora::ProjectionMapping:
        application.setProjectionMode();
        break;
    case ofx::velmora::SourceSelection:
        application.setSourceMode();
        break;
    // Reachable because `Mode` has a fixed `int` underlying type, so a cast such as
    // `static_cast<Mode>(7)` is a valid value without a case. The current mode then stays as it
    // is.
    default:
        ofLogWarning("ofxVelmora::setMode") << "Please specify valid mode";
        break;
    }
}

// Each mode is a single shared instance, so comparing addresses identifies the current one. Source
// selection is the fallback and is not tested: a mode added later would be reported as
// `SourceSelection` until it gets a comparison here.
Mode ofxVelmora::getMode() {
    ofx::velmora::ApplicationBaseMode* state = application.getState();
    if (state == ofx::velmora::PresentationMode::instance()) return ofx::velmora::Presentation;
    if (state == ofx::velmora::TextureMappingMode::instance()) return ofx::velmora::TextureMapping;
    if (state == ofx::velmora::ProjectionMappingMode::instance()) return ofx::velmora::ProjectionMapping;
    return ofx::velmora::SourceSelection;
}

void ofxVelmora::setDrawGui(bool draw) { application.setDrawGui(draw); }
void ofxVelmora::setInfoText(std::string text) { application.setInfoText(text); }
void ofxVelmora::toggleInfo() { application.toggleInfo(); }
void ofxVelmora::toggleLayerPanel() { application.toggleLayerPanel(); }
bool ofxVelmora::toggleShift() { return application.toggleShift(); }
// Steps back one command at a time. After `selectVertex(2, 1)`, the first call takes back the
// choice of vertex 1 and the second the choice of surface 2.
void ofxVelmora::undo() { application.undo(); }
void ofxVelmora::saveProject() { application.saveProject(); }
// A successful load also makes `path` the file that `saveProject` writes from then on.
bool ofxVelmora::loadProject(std::string path) { return application.loadXmlSettings(path); }
void ofxVelmora::reboot() { application.reboot(); }
void ofxVelmora::shutdown() { application.shutdown(); }
