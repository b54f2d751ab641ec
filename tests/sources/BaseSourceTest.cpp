// The base source: its initial state, the name taken from a path, the empty
// default operations and destruction through a base pointer.
#include <string>

#include <gtest/gtest.h>

#include "sources/BaseSource.h"
#include "sources/SourceType.h"

using ofx::velmora::BaseSource;
using ofx::velmora::SourceType;

namespace {

// Reaches the protected parts and reports its own destruction.
class ProbeSource : public BaseSource {
public:
    // The flag belongs to the caller and must outlive the probe, because the destructor writes
    // through the pointer. With the default null pointer nothing is reported.
    explicit ProbeSource(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~ProbeSource() override {
        if (destroyed) *destroyed = true;
    }
    using BaseSource::setNameFromPath;
    // Loads nothing: it writes the inherited fields directly, giving them values that differ from
    // a fresh source, such as a reference count of 3 instead of 1. A later reset is then visible
    // field by field. The texture is left as the constructor set it.
    void markLoadedMedia() {
        name = "clip.mp4";
        path = "sources/videos/clip.mp4";
        loadable = true;
        loaded = true;
        type = SourceType::Video;
        runInBackground = true;
        referenceCount = 3;
    }
    void reinit() { init(); }

private:
    bool* destroyed;
};

// A texture is never dereferenced by a source, only kept: any distinct
// address serves to check that the very pointer comes back.
ofTexture* fakeTexture(void* storage) { return reinterpret_cast<ofTexture*>(storage); }

// Holds copies of the strings, so later changes to the source cannot alter a snapshot already
// taken. The texture is kept and compared as an address.
struct Snapshot {
    ofTexture* texture;
    std::string name, path;
    bool loadable, loaded, active, background;
    int type, referenceCount;

    explicit Snapshot(const BaseSource& s)
        : texture(s.getTexture()), name(s.getName()), path(s.getPath()), loadable(s.isLoadable()),
          loaded(s.isLoaded()), active(s.isActive()), background(s.runsInBackground()), type(s.getType()),
          referenceCount(s.referenceCount) {}
};

// Uses EXPECT rather than ASSERT, so one run reports all the fields that differ instead of
// stopping at the first.
void expectSameState(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.loadable, b.loadable);
    EXPECT_EQ(a.loaded, b.loaded);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.referenceCount, b.referenceCount);
}

// Leaves the texture out because the callers expect different ones: the given address in one test,
// null in the other. The reference count of a new source starts at 1, not 0.
void expectFreshState(const BaseSource& s) {
    EXPECT_EQ(s.getType(), 0);
    EXPECT_FALSE(s.isLoadable());
    EXPECT_FALSE(s.isLoaded());
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(s.runsInBackground());
    EXPECT_EQ(s.getName(), "");
    EXPECT_EQ(s.getPath(), "");
    EXPECT_EQ(s.referenceCount, 1);
}

} // namespace

TEST(BaseSource, DefaultSourceKeepsTheGivenTexture) {
    // The alignment gives the cast an address suited to an object pointer. Only the address
    // matters; the bytes are never read.
    alignas(16) unsigned char storage[16];
    BaseSource source(fakeTexture(storage));
    expectFreshState(source);
    EXPECT_EQ(source.getTexture(), fakeTexture(storage));
}

TEST(BaseSource, SourceWithoutTextureStartsEmpty) {
    BaseSource source;
    expectFreshState(source);
    EXPECT_EQ(source.getTexture(), nullptr);
}

TEST(BaseSource, SetActiveIsAPlainFlag) {
    BaseSource source;
    source.setActive(true);
    EXPECT_TRUE(source.isActive());
    source.setActive(false);
    EXPECT_FALSE(source.isActive());
}

TEST(BaseSource, DefaultOperationsChangeNothing) {
    alignas(16) unsigned char storage[16];
    BaseSource source(fakeTexture(storage));
    // Activity and reference count are moved off their fresh values first, so an operation that
    // fell back to the initial state would show up as a difference.
    source.setActive(true);
    source.referenceCount = 2;
    const Snapshot before(source);

    // The three operations run in sequence on one source and are compared with the same earlier
    // snapshot, so a change made by one would also fail the checks after it.
    source.clear();
    expectSameState(Snapshot(source), before);
    source.togglePause();
    expectSameState(Snapshot(source), before);
    source.reset();
    expectSameState(Snapshot(source), before);
    EXPECT_EQ(source.getTexture(), fakeTexture(storage));
}

TEST(BaseSource, InitForgetsMediaButKeepsActivity) {
    ProbeSource source;
    source.setActive(true);
    source.markLoadedMedia();
    source.reinit();
    EXPECT_EQ(source.getTexture(), nullptr);
    EXPECT_EQ(source.getName(), "");
    EXPECT_EQ(source.getPath(), "");
    EXPECT_FALSE(source.isLoadable());
    EXPECT_FALSE(source.isLoaded());
    EXPECT_EQ(source.getType(), SourceType::None);
    EXPECT_EQ(source.referenceCount, 1);
    // These two flags were true before the call and must still be true: init() resets what belongs
    // to the media, not whether the source is in use or runs in the background.
    EXPECT_TRUE(source.isActive());
    EXPECT_TRUE(source.runsInBackground());
}

TEST(BaseSource, NameIsTheLastPieceOfThePath) {
    struct Row {
        const char* name;
        const char* path;
        const char* expected;
    };
    // The name is what follows the last slash, unchanged. In "sources//v.mp4" the last slash is at
    // index 8, so the name starts at index 9 and is "v.mp4"; a path ending in a slash leaves an
    // empty name.
    const Row rows[] = {
        {"relative path", "data/sources/images/a.png", "a.png"},
        {"file name alone", "a.png", "a.png"},
        {"ends in a slash", "sources/images/", ""},
        {"absolute path", "/boot/ofxvelmora/sources/images/b c.jpg", "b c.jpg"},
        {"doubled slash", "sources//v.mp4", "v.mp4"},
        {"spaces kept", "dir/ spaced .png ", " spaced .png "},
        {"empty path", "", ""},
        {"root only", "/", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProbeSource source;
        // getName() returns a reference that can be assigned through. Without an earlier name, the
        // rows that expect an empty result would pass even if the call did nothing.
        source.getName() = "previous";
        source.setNameFromPath(row.path);
        EXPECT_EQ(source.getName(), row.expected);
        EXPECT_EQ(source.getPath(), "") << "only the name is set";
    }
}

TEST(BaseSource, DestroyingThroughTheBaseRunsTheKindsDestructor) {
    bool destroyed = false;
    BaseSource* source = new ProbeSource(&destroyed);
    delete source;
    EXPECT_TRUE(destroyed);
}
