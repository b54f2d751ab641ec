// Loading and saving projects: refused files, the default document, sources
// found (or safely not found) through the media server, the sources of a
// replaced project given back, and saves that never damage the old file.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ofEvent.h"

#include "FileSizeLimit.h"
#include "ProjectTestSupport.h"
#include "surfaces/SurfaceFactory.h"

namespace project_test {
namespace {

using ofx::velmora::SurfaceFactory;

/// Records the media server's loaded and unloaded announcements.
class MediaEvents {
public:
    // The server keeps a pointer to this object and a member function for each event, so the
    // object must stay at one address while it listens. The five events cover loads of images and
    // videos and unloads of images, videos and generated sources; a generated source being loaded
    // leaves no entry in either list.
    explicit MediaEvents(MediaServer& server) : server(server) {
        ofAddListener(server.imageLoadedEvent, this, &MediaEvents::onLoaded);
        ofAddListener(server.videoLoadedEvent, this, &MediaEvents::onLoaded);
        ofAddListener(server.imageUnloadedEvent, this, &MediaEvents::onUnloaded);
        ofAddListener(server.videoUnloadedEvent, this, &MediaEvents::onUnloaded);
        ofAddListener(server.fboSourceUnloadedEvent, this, &MediaEvents::onUnloaded);
    }
    // Each removal names the same event, object and method as its addition in the constructor.
    // Without it the server would go on calling an object that no longer exists, for instance
    // after a row of a table-driven test ends and its recorder goes out of scope.
    ~MediaEvents() {
        ofRemoveListener(server.imageLoadedEvent, this, &MediaEvents::onLoaded);
        ofRemoveListener(server.videoLoadedEvent, this, &MediaEvents::onLoaded);
        ofRemoveListener(server.imageUnloadedEvent, this, &MediaEvents::onUnloaded);
        ofRemoveListener(server.videoUnloadedEvent, this, &MediaEvents::onUnloaded);
        ofRemoveListener(server.fboSourceUnloadedEvent, this, &MediaEvents::onUnloaded);
    }
    // The listeners are registered for one address, so a copy would receive no events, yet its
    // destructor would still try to remove listeners.
    MediaEvents(const MediaEvents&) = delete;
    MediaEvents& operator=(const MediaEvents&) = delete;

    // Keys are appended in the order of the events and repeats are kept, so a test can check order
    // and count as well as presence.
    void onLoaded(std::string& key) { loaded.push_back(key); }
    void onUnloaded(std::string& key) { unloaded.push_back(key); }

    std::vector<std::string> loaded;
    std::vector<std::string> unloaded;

private:
    // Held by reference, so the server has to outlive the recorder: the destructor still needs it
    // to remove the listeners.
    MediaServer& server;
};

// Each surfaces element becomes one preset, so joining the results of two calls gives a document
// with presets 0 and 1.
std::string onePreset(const std::string& body) { return "<surfaces>" + body + "</surfaces>"; }

// The source element comes last, after three vertices and three texture coordinates. With an empty
// argument the surface has no source element at all, and it is then described as showing none.
std::string triangleShowing(const std::string& sourceXml) {
    return "<surface type=\"0\">" + vertices(3) + texCoords(3) + sourceXml + "</surface>";
}

std::string quadShowing(const std::string& sourceXml) {
    return "<surface type=\"1\">" + vertices(4) + texCoords(4) + sourceXml + "</surface>";
}

// An empty loop leaves the source-loop element out instead of writing it without content, which
// lets a test tell a missing flag from an explicit 0 or 1.
std::string videoSource(const std::string& name, const std::string& loop) {
    std::string text = "<source><source-type>video</source-type><source-name>" + name + "</source-name>";
    if (!loop.empty()) text += "<source-loop>" + loop + "</source-loop>";
    return text + "</source>";
}

// The text describe() gives for the triangle built above, up to its source, which each test
// appends. In the full description surfaces are joined by " ; " and presets by " | ", and a preset
// without surfaces reads "-".
const std::string triangle3 = "triangle " + storedVertices(3) + " " + storedTexCoords(3);
const std::string quad4 = "quad " + storedVertices(4) + " " + storedTexCoords(4) + " warp0";

TEST(SettingsLoaderStart, LastLoadedFilenameIsSurfacesXmlBeforeAnyLoad) {
    // A fresh process: the loader is a singleton that other tests have used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program again for this statement, while a plain fork
    // would inherit whatever the singleton had already loaded. The child can report back through
    // its exit code, so the comparison is turned into 0 for equal and 1 for different.
    EXPECT_EXIT(std::exit(SettingsLoader::instance()->getLastLoadedFilename() == "surfaces.xml" ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

TEST_F(ProjectTest, CreateWritesOnePresetWithoutSurfaces) {
    SettingsLoader* loader = SettingsLoader::instance();
    // Taken before create() to show that writing a default document does not count as loading it:
    // the name changes only after the load further down.
    const std::string before = loader->getLastLoadedFilename();
    ASSERT_TRUE(loader->create("default.xml"));
    EXPECT_EQ(readFile(data.path() + "default.xml"), "<surfaces></surfaces>\n");
    EXPECT_EQ(loader->getLastLoadedFilename(), before);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(loader->load(*manager, *server, "default.xml"));
    const std::string output = testing::internal::GetCapturedStdout();
    // An empty surfaces element still counts as a preset, so the file gives one preset with no
    // surfaces, not zero presets.
    EXPECT_TRUE(hasLine(output, "numPresets: 1")) << output;
    EXPECT_EQ(describe(*manager), "-");
    EXPECT_EQ(manager->getActivePresetIndex(), 0);
    EXPECT_EQ(loader->getLastLoadedFilename(), "default.xml");
    // Saving what was just loaded gives the same bytes that create() wrote, so the default
    // document survives a round trip.
    EXPECT_EQ(saveAndRead("again.xml"), "<surfaces></surfaces>\n");
}

TEST_F(ProjectTest, UnreadableFilesAreRefusedAndChangeNothing) {
    std::string output;
    // A project is loaded first so that a refused file has something to damage. It also sets the
    // last loaded name to project.xml, which every refused load below must leave as it is.
    ASSERT_TRUE(loadDocument(onePreset(triangleShowing("")), output));
    ASSERT_TRUE(fs::create_directory(data.path() + "folder.xml"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A loader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((data.path() + "pipe.xml").c_str(), 0644), 0);
    writeFile(data.path() + "empty.xml", "");
    writeFile(data.path() + "malformed.xml", "<surfaces><surface type=\"0\"></surfaces>");
    const std::string golden = readFile(goldenPath("worked-example.xml"));
    // Half of a valid project begins like a good file and then breaks off, so a reader that
    // applied surfaces while parsing would already have changed the manager when it met the error.
    writeFile(data.path() + "truncated.xml", golden.substr(0, golden.size() / 2));
    writeFile(data.path() + "text.xml", "just words\n");

    // The addresses are kept as well as the content: a load that threw the project away and
    // rebuilt an equal one would give the same description but different objects.
    SurfaceStack* preset = manager->getPresetAt(0);
    BaseSurface* surface = preset->at(0);
    const struct Row {
        const char* name;
        std::string file;
    } rows[] = {
        {"a missing file", "missing.xml"}, {"an empty file", "empty.xml"},       {"a malformed file", "malformed.xml"},
        {"a truncated file", "truncated.xml"}, {"text outside any element", "text.xml"}, {"a folder", "folder.xml"},
        {"a FIFO", "pipe.xml"},            {"the empty name", ""},                {"the data folder itself", "."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SettingsLoader::instance()->load(*manager, *server, row.file));
        output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(warningsIn(output), std::vector<std::string>{"Could not load XML settings"}) << output;
        // The preset count is printed by a load that succeeds, so its absence shows that the
        // loader gave up before reporting any presets.
        EXPECT_EQ(output.find("numPresets"), std::string::npos) << output;
        EXPECT_EQ(SettingsLoader::instance()->getLastLoadedFilename(), "project.xml");
        ASSERT_EQ(manager->getNumPresets(), 1u);
        EXPECT_EQ(manager->getPresetAt(0), preset);
        ASSERT_EQ(preset->size(), 1);
        EXPECT_EQ(preset->at(0), surface);
    }
    EXPECT_EQ(describe(*manager), triangle3 + " none");
}

TEST_F(ProjectTest, SourcesAreFoundInTheFolderOfTheirKind) {
    makeImage("a.png");
    makeImage("a b.png");
    makeVideo("clip.mp4");
    // A fatal failure inside a helper returns from that helper alone, so the test has to ask for
    // it and stop here, or it would go on without its media files.
    ASSERT_FALSE(HasFatalFailure());
    NamedGeneratedSource* plasma = registerGenerated("Plasma");
    MediaEvents events(*server);

    std::string output;
    // The first preset holds five surfaces and the second four. The name written with extra blanks
    // is read as "a b.png": blanks at the ends are dropped and the run inside shrinks to one.
    ASSERT_TRUE(loadDocument(onePreset(triangleShowing(source("image", "a.png")) + triangleShowing("") +
                                       quadShowing(source("image", "a.png")) +
                                       triangleShowing(source("image", "  a   b.png ")) +
                                       triangleShowing(videoSource("clip.mp4", ""))) +
                                 onePreset(triangleShowing(videoSource("clip.mp4", "0")) +
                                           triangleShowing(source("fbo", "Plasma")) +
                                           triangleShowing(source("image", "none")) +
                                           triangleShowing(source("", "a.png"))),
                             output));
    EXPECT_TRUE(warningsIn(output).empty()) << output;
    EXPECT_EQ(describe(*manager), triangle3 + " image:a.png ; " + triangle3 + " none ; " + quad4 + " image:a.png ; " +
                                      triangle3 + " image:a b.png ; " + triangle3 + " video:clip.mp4 | " + triangle3 +
                                      " video:clip.mp4 ; " + triangle3 + " fbo:Plasma ; " + triangle3 + " none ; " +
                                      triangle3 + " none");

    SurfaceStack* first = manager->getPresetAt(0);
    BaseSource* image = first->at(0)->getSource();
    EXPECT_EQ(first->at(2)->getSource(), image) << "two surfaces naming one image share its source";
    // One count per surface showing the source: surfaces 0 and 2 of the first preset both name
    // a.png, which makes 2.
    EXPECT_EQ(image->referenceCount, 2);
    EXPECT_EQ(image->getPath(), imageKey("a.png"));
    BaseSource* video = first->at(4)->getSource();
    EXPECT_EQ(manager->getPresetAt(1)->at(0)->getSource(), video);
    EXPECT_EQ(video->referenceCount, 2);
    // The last element's loop flag wins for the shared video.
    EXPECT_FALSE(dynamic_cast<VideoSource*>(video)->getLoop());
    // The count alone does not prove a load, since a registered source that no surface shows also
    // stands at 1. Being active is what tells the two apart.
    EXPECT_EQ(plasma->referenceCount, 1);
    EXPECT_TRUE(plasma->isActive());
    // Every request is announced, even when the source is already there, so a.png and clip.mp4
    // appear twice although each has a single shared source. The order is that of the elements in
    // the document.
    EXPECT_EQ(events.loaded, (std::vector<std::string>{imageKey("a.png"), imageKey("a.png"), imageKey("a b.png"),
                                                       videoKey("clip.mp4"), videoKey("clip.mp4")}));

    // A video without source-loop loops.
    ASSERT_TRUE(loadDocument(onePreset(triangleShowing(videoSource("clip.mp4", ""))), output));
    const auto* looping = dynamic_cast<const VideoSource*>(manager->getPresetAt(0)->at(0)->getSource());
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->getLoop());
}

TEST_F(ProjectTest, BadSourcesKeepTheSurfaceWithItsCheckerboard) {
    makeImage("a.png");
    ASSERT_FALSE(HasFatalFailure());
    // Real pictures outside the images folder, which a name must never reach.
    ASSERT_FALSE(velmora_test::writePng(data.subfolder("sources"), "outside.png", 2, 2, [](int, int) {
                     return velmora_test::Rgba{};
                 }).empty());
    // This picture really exists below the images folder, so refusing "sub/inner.png" must come
    // from the form of the name and not from a missing file.
    ASSERT_FALSE(velmora_test::writePng(data.subfolder("sources/images/sub"), "inner.png", 2, 2, [](int, int) {
                     return velmora_test::Rgba{};
                 }).empty());
    // The path exists but is a folder, so a check for mere existence would accept it.
    ASSERT_TRUE(fs::create_directory(images + "folder.png"));
    const std::string absolute = data.path() + "sources/outside.png";
    registerGenerated("Plasma");

    // Each row puts one bad source on the first surface and gives the warning it must cause. In
    // the NUL row the expected name is built with an explicit length of 6, because a string made
    // from the bare literal would end at the NUL after five characters and lose the very character
    // being tested.
    const struct Row {
        const char* name;
        std::string sourceXml;
        std::string warning;
    } rows[] = {
        {"a missing image", source("image", "missing.png"), "no image file \"missing.png\" in sources/images/"},
        {"a missing video", videoSource("missing.mp4", "1"), "no video file \"missing.mp4\" in sources/videos/"},
        {"a folder named like an image", source("image", "folder.png"),
         "no image file \"folder.png\" in sources/images/"},
        {"a name that climbs out", source("image", "../outside.png"),
         "the image name \"../outside.png\" is not a plain file name"},
        {"a name into a sub-folder", source("image", "sub/inner.png"),
         "the image name \"sub/inner.png\" is not a plain file name"},
        {"an absolute name", source("image", absolute),
         "the image name \"" + absolute + "\" is not a plain file name"},
        {"the name .", source("image", "."), "the image name \".\" is not a plain file name"},
        {"a name cut short by a NUL", source("image", "a.png&#x0;"),
         "the image name \"" + std::string("a.png\0", 6) + "\" is not a plain file name"},
        {"the name ..", videoSource("..", ""), "the video name \"..\" is not a plain file name"},
        {"an unknown source type", source("Image", "a.png"), "unknown source type \"Image\""},
        {"type none with a name", source("none", "a.png"), "source type none with the source name \"a.png\""},
        {"an unregistered generated source", source("fbo", "Nobody"),
         "no generated source named \"Nobody\" is registered"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row starts with empty lists, so loads made for earlier rows do
        // not show up in the comparison at the end.
        MediaEvents events(*server);
        std::string output;
        // A bad source does not fail the load. The quad beside it and the second preset have good
        // sources, which shows that the trouble stays with one surface.
        ASSERT_TRUE(loadDocument(onePreset(triangleShowing(row.sourceXml) + quadShowing(source("image", "a.png"))) +
                                     onePreset(triangleShowing(source("fbo", "Plasma"))),
                                 output));
        EXPECT_EQ(warningsIn(output),
                  std::vector<std::string>{"Preset 0, surface 0: " + row.warning + "; keeping the default source"})
            << output;
        EXPECT_EQ(describe(*manager),
                  triangle3 + " none ; " + quad4 + " image:a.png | " + triangle3 + " fbo:Plasma");
        EXPECT_EQ(events.loaded, std::vector<std::string>{imageKey("a.png")}) << "nothing else was opened";
    }
}

TEST_F(ProjectTest, ElementsThatBuildNoSurfaceLoadNoSource) {
    makeImage("a.png");
    ASSERT_FALSE(HasFatalFailure());
    NamedGeneratedSource* plasma = registerGenerated("Plasma");
    MediaEvents events(*server);
    std::string output;
    // The files and the generated source named here all exist, so if nothing is loaded the reason
    // is that the element built no surface, not that its source could not be found.
    ASSERT_TRUE(loadDocument(
        onePreset("<surface type=\"7\">" + vertices(3) + texCoords(3) + source("image", "a.png") + "</surface>" +
                  "<surface>" + vertices(2) + source("image", "a.png") + "</surface>" + "<surface type=\"6\">" +
                  vertices(4) + source("fbo", "Plasma") + "</surface>"),
        output));
    EXPECT_EQ(describe(*manager), "-");
    EXPECT_TRUE(events.loaded.empty());
    // The recorder does not hear generated sources being loaded, so Plasma is checked through its
    // own count and state.
    EXPECT_EQ(plasma->referenceCount, 1) << "the registration's own count, no load";
    EXPECT_FALSE(plasma->isActive());
}

TEST_F(ProjectTest, LoadingGivesBackTheSourcesOfTheReplacedSurfaces) {
    makeImage("a.png");
    makeImage("b.png");
    makeVideo("clip.mp4");
    ASSERT_FALSE(HasFatalFailure());
    NamedGeneratedSource* plasma = registerGenerated("Plasma");
    std::string output;
    ASSERT_TRUE(loadDocument(onePreset(triangleShowing(source("image", "a.png")) +
                                       quadShowing(source("image", "b.png")) +
                                       triangleShowing(source("fbo", "Plasma"))) +
                                 onePreset(triangleShowing(videoSource("clip.mp4", "1")) +
                                           triangleShowing(source("image", "b.png"))),
                             output));
    // b.png is shown once in each preset, so its source starts with a count of 2.
    BaseSource* shared = manager->getPresetAt(0)->at(1)->getSource();
    ASSERT_EQ(shared->referenceCount, 2);
    ASSERT_TRUE(plasma->isActive());

    // Created after the first load, so the lists hold just what replacing the project causes.
    MediaEvents events(*server);
    ASSERT_TRUE(loadDocument(onePreset(triangleShowing(source("image", "b.png"))), output));
    EXPECT_EQ(describe(*manager), triangle3 + " image:b.png");
    EXPECT_EQ(manager->getPresetAt(0)->at(0)->getSource(), shared) << "a source both projects use stays loaded";
    // The new surface adds one and the two old ones give theirs back: 2 + 1 - 2 = 1. The new
    // reference has to be taken first; if the old project were released before that, the count
    // would reach 0 and b.png would be among the unloaded keys.
    EXPECT_EQ(shared->referenceCount, 1);
    // The order follows the old project, preset by preset, with b.png left out because it is still
    // in use. Files are announced by their path key, a generated source by its name.
    EXPECT_EQ(events.unloaded, (std::vector<std::string>{imageKey("a.png"), "Plasma", videoKey("clip.mp4")}));
    EXPECT_EQ(events.loaded, std::vector<std::string>{imageKey("b.png")});
    EXPECT_FALSE(plasma->isActive());
    // Giving back the surface's reference leaves 0, not the 1 that a source has when it is
    // registered and not yet shown.
    EXPECT_EQ(plasma->referenceCount, 0);

    // The default document gives back the last one too.
    ASSERT_TRUE(SettingsLoader::instance()->create("default.xml"));
    ASSERT_TRUE(SettingsLoader::instance()->load(*manager, *server, "default.xml"));
    EXPECT_EQ(events.unloaded.back(), imageKey("b.png"));
}

// Starts each test with a valid project.xml on disk and a different, larger composition in the
// manager, so a save that touched the old file would show in its bytes.
class SaveFailureTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        if (HasFatalFailure()) return;
        // The old project, and a composition far larger than it.
        oldProject = readFile(goldenPath("worked-example.xml"));
        writeFile(data.path() + "project.xml", oldProject);
        SurfaceStack* preset = manager->createPreset();
        // The factory hands over a raw pointer. The unique_ptr owns the grid while it is being set
        // up, so it is freed if a cast throws, and release() then passes it to the preset.
        std::unique_ptr<BaseSurface> grid(SurfaceFactory::instance()->createSurface(SurfaceType::GridWarp));
        // 20 by 20 cells have 21 x 21 = 441 points, which takes the saved document well past the
        // 4096 bytes allowed in the half-written save.
        dynamic_cast<GridWarpSurface&>(*grid).setGridCols(20);
        dynamic_cast<GridWarpSurface&>(*grid).setGridRows(20);
        preset->push_back(grid.release());
    }
    // Directory iteration has no fixed order, so the names are sorted to make two listings
    // comparable. Sub-folders are not entered, which is why a file inside one has to be checked by
    // reading it.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string oldProject;
};

TEST_F(SaveFailureTest, FailedSavesLeaveTheOldFileAndReportOnlyThroughTheResult) {
    writeFile(data.path() + "plain", "not a folder");
    ASSERT_TRUE(fs::create_directory(data.path() + "folder.xml"));
    // With a file inside, a save that emptied or replaced the folder would be noticed.
    writeFile(data.path() + "folder.xml/inside", "kept");
    // Listed after the obstacles are in place, so any later difference comes from a save,
    // including a temporary file left behind.
    const std::vector<std::string> before = entries();

    const struct Row {
        const char* name;
        std::string file;
    } rows[] = {
        {"into a missing folder", "missing/project.xml"},
        {"under a regular file", "plain/project.xml"},
        {"onto a folder", "folder.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SettingsLoader::instance()->save(*manager, row.file));
        const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        // The search is for the loader's own name, so a message from a lower layer, such as the
        // XML reader or the file system code, would not fail the test.
        EXPECT_EQ(output.find("SettingsLoader"), std::string::npos) << output;
        EXPECT_EQ(entries(), before) << "no file made, none left behind";
        EXPECT_EQ(readFile(data.path() + "project.xml"), oldProject);
        EXPECT_EQ(readFile(data.path() + "plain"), "not a folder");
        EXPECT_EQ(readFile(data.path() + "folder.xml/inside"), "kept");
    }
}

TEST_F(SaveFailureTest, AWriteThatFailsHalfwayLeavesTheOldFileByteForByte) {
    // Works as root too: the file size limit stops any writer after 4 KiB,
    // well into the new document, which is far larger.
    const std::vector<std::string> before = entries();
    // Starts as true so that the check below passes only if save() itself returned false.
    bool saved4k = true;
    {
        // The inner block ends the limit before any check runs, so reading back and reporting are
        // not affected by it. The assertion that it is active matters because without a limit the
        // save would simply succeed.
        const velmora_test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.isActive());
        saved4k = SettingsLoader::instance()->save(*manager, "project.xml");
    }

    EXPECT_FALSE(saved4k);
    EXPECT_EQ(readFile(data.path() + "project.xml"), oldProject);
    EXPECT_EQ(entries(), before) << "no temporary file left behind";

    // Without the limit the same save replaces the file with the whole document.
    ASSERT_TRUE(SettingsLoader::instance()->save(*manager, "project.xml"));
    const std::string written = readFile(data.path() + "project.xml");
    EXPECT_GT(written.size(), 4096u);
    // The closing tag has 11 characters and the newline makes 12, so this compares the very end of
    // the file and shows that the document was written to its last byte.
    EXPECT_EQ(written.compare(written.size() - 12, 12, "</surfaces>\n"), 0);
}

// A manager with no presets at all is different from one with an empty preset: the latter is saved
// as an empty surfaces element, while here save() reports failure and the existing file keeps its
// content.
TEST_F(ProjectTest, SaveWithoutPresetsWritesNothing) {
    const std::string old = readFile(goldenPath("worked-example.xml"));
    writeFile(data.path() + "project.xml", old);
    EXPECT_FALSE(SettingsLoader::instance()->save(*manager, "project.xml"));
    EXPECT_EQ(readFile(data.path() + "project.xml"), old);
}

} // namespace
} // namespace project_test
