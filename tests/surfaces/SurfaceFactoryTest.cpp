// The factory: the inset placement of new triangles and quads in the test
// window, the other kinds as their constructors make them, and the refusal of
// values that name no kind.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceType.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace surfaces_test;
using ofx::velmora::CircleSurface;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::HexagonSurface;
using ofx::velmora::QuadSurface;
using ofx::velmora::SurfaceFactory;
using ofx::velmora::SurfaceType;
using ofx::velmora::TriangleSurface;

using SurfaceFactoryTest = SurfaceTest;

TEST_F(SurfaceFactoryTest, TriangleAndQuadArePlacedFiftyPixelsInsideTheWindow) {
    // The expected corners below are worked out for this window: 1024 - 50 = 974, 768 - 50 = 718
    // and 1024 / 2 = 512. With another size they would not hold, so the test stops here instead of
    // failing in each row.
    ASSERT_EQ(ofGetWidth(), 1024);
    ASSERT_EQ(ofGetHeight(), 768);
    SurfaceFactory* factory = SurfaceFactory::instance();

    struct Row {
        const char* name;
        std::function<BaseSurface*()> make;
        int type;
        std::vector<Vec3> vertices;
        std::vector<Vec2> texCoords;
    };
    // Creation by type and the method for that kind must give the same result, so each kind
    // appears twice with equal expectations. The types are written as the numbers 0 and 1, so the
    // test fails if the enum's values change.
    const Row rows[] = {
        {"triangle by type", [&] { return factory->createSurface(SurfaceType::Triangle); }, 0,
         {Vec3(512, 50, 0), Vec3(974, 718, 0), Vec3(50, 718, 0)},
         {Vec2(0.5f, 0), Vec2(1, 1), Vec2(0, 1)}},
        {"triangle", [&] { return factory->createTriangleSurface(); }, 0,
         {Vec3(512, 50, 0), Vec3(974, 718, 0), Vec3(50, 718, 0)},
         {Vec2(0.5f, 0), Vec2(1, 1), Vec2(0, 1)}},
        {"quad by type", [&] { return factory->createSurface(SurfaceType::Quad); }, 1,
         {Vec3(50, 50, 0), Vec3(974, 50, 0), Vec3(974, 718, 0), Vec3(50, 718, 0)},
         {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}},
        {"quad", [&] { return factory->createQuadSurface(); }, 1,
         {Vec3(50, 50, 0), Vec3(974, 50, 0), Vec3(974, 718, 0), Vec3(50, 718, 0)},
         {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The factory returns a raw pointer that the caller must delete; the unique_ptr does so at
        // the end of each row, whatever the checks say.
        std::unique_ptr<BaseSurface> surface(row.make());
        EXPECT_EQ(surface->getType(), row.type);
        EXPECT_TRUE(sameVertices(surface->getVertices(), row.vertices));
        EXPECT_TRUE(sameTexCoords(surface->getTexCoords(), row.texCoords));
        EXPECT_EQ(surface->getSource(), surface->getDefaultSource()) << "a new surface shows its checkerboard";
        EXPECT_FALSE(surface->getMoved());
        // A quad from the bare constructor has warping off, so the factory must turn it on. The
        // cast is needed because the row holds a pointer to the base class.
        if (row.type == SurfaceType::Quad) {
            EXPECT_TRUE(static_cast<QuadSurface&>(*surface).getPerspectiveWarping())
                << "every quad made in the editor warps";
        }
    }
}

TEST_F(SurfaceFactoryTest, OtherKindsComeAsTheirConstructorsMakeThem) {
    SurfaceFactory* factory = SurfaceFactory::instance();
    struct Row {
        const char* name;
        SurfaceType type;
        std::function<BaseSurface*()> construct;
        std::function<bool(BaseSurface*)> isKind;
    };
    const Row rows[] = {
        {"grid warp", SurfaceType::GridWarp, [] { return new GridWarpSurface(); },
         [](BaseSurface* s) { return dynamic_cast<GridWarpSurface*>(s) != nullptr; }},
        {"hexagon", SurfaceType::Hexagon, [] { return new HexagonSurface(); },
         [](BaseSurface* s) { return dynamic_cast<HexagonSurface*>(s) != nullptr; }},
        {"circle", SurfaceType::Circle, [] { return new CircleSurface(); },
         [](BaseSurface* s) { return dynamic_cast<CircleSurface*>(s) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<BaseSurface> made(factory->createSurface(row.type));
        // A second object built directly serves as the expected value, so the test follows the
        // constructors: a changed default needs no new numbers here.
        std::unique_ptr<BaseSurface> constructed(row.construct());
        EXPECT_TRUE(row.isKind(made.get()));
        EXPECT_EQ(made->getType(), static_cast<int>(row.type));
        EXPECT_TRUE(sameVertices(made->getVertices(), constructed->getVertices()));
        EXPECT_TRUE(sameTexCoords(made->getTexCoords(), constructed->getTexCoords()));
    }
    std::unique_ptr<CircleSurface> circle(factory->createCircleSurface());
    EXPECT_EQ(circle->getPerspectiveWarping(), CircleSurface().getPerspectiveWarping())
        << "the factory leaves the circle's warping as its constructor sets it";
    // The methods for one kind return a pointer to that kind, so the grid can be asked for its
    // columns without a cast.
    std::unique_ptr<GridWarpSurface> grid(factory->createGridWarpSurface());
    EXPECT_EQ(grid->getGridCols(), 2);
    EXPECT_EQ(grid->getGridRows(), 2);
    std::unique_ptr<HexagonSurface> hexagon(factory->createHexagonSurface());
    EXPECT_EQ(hexagon->getType(), 3);
}

TEST_F(SurfaceFactoryTest, ValuesThatNameNoKindAreRefused) {
    // The cast passes plain numbers off as kinds, as an unchecked conversion from an int would.
    // Each must end in an exception, not in a null pointer or a surface of some default kind.
    for (int value : {4, -1, 6, 1000}) {
        SCOPED_TRACE(value);
        try {
            // Only a wrongly accepted value gets past this line; the unique_ptr then frees the
            // surface after its type has been reported.
            std::unique_ptr<BaseSurface> made(SurfaceFactory::instance()->createSurface(static_cast<SurfaceType>(value)));
            ADD_FAILURE() << "made a surface of type " << made->getType();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Undefined surface type");
        }
    }
}

TEST(SurfaceFactoryInstance, IsTheSameObjectOnEveryCall) {
    SurfaceFactory* first = SurfaceFactory::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SurfaceFactory::instance(), first);
}

} // namespace
