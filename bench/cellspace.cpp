// Neighbour queries and the per-frame update of the cell space against a
// search over every entity, with 1,000 and 10,000 entities spread over an
// 8000 x 8000 city in the middle of the world.
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/WorldEntity.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
// A minimal entity with a position and almost no work in Update, so the timings show the cost of
// the search and bookkeeping.
class BenchEntity : public CWorldEntity
{
public:
    BenchEntity(double x, double z) : m_pos(x, z) {}
    Vector2D GetCellPosition() const override { return m_pos; }
    // At a step of 1/30 the entity moves about 0.00003 units, so the layout stays practically as
    // generated.
    void Update(float dt) override { m_pos.x += 0.001 * dt; }

private:
    Vector2D m_pos;
};

const double kCityMin = 12000.0;
const double kCitySize = 8000.0;

struct World
{
    explicit World(int count)
    {
        // The fixed seed gives the same layout and queries on each run, which keeps results
        // comparable.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> coord(kCityMin, kCityMin + kCitySize);
        for (int i = 0; i < count; ++i)
        {
            auto* e = new BenchEntity(coord(rng), coord(rng));
            space.AddEntity(e, false);
            entities.push_back(e);
        }
        // 256 is a power of two, so the benchmarks can cycle through the queries with & 255.
        for (int i = 0; i < 256; ++i)
            queries.emplace_back(coord(rng), coord(rng));
        // The middle of the city: 12000 + 8000 / 2 = 16000. The car is in the cell space but not
        // in entities, so the brute-force searches don't see it.
        car = new BenchEntity(16000, 16000);
        space.AddEntity(car, false);
    }
    // Runs before the members are destroyed, so the cell space still exists while the entities are
    // deleted. It empties the global manager, so two Worlds must not be alive at once.
    ~World() { GetEntityManager().DeleteAllEntities(); }

    CCellSpace space;
    std::vector<BenchEntity*> entities;
    std::vector<Vector2D> queries;
    BenchEntity* car;
};

// Compares squared distances to avoid a square root. The test is strict: with r = 150, an entity
// offset by (90, 120) has 8100 + 14400 = 22500, equals r2 and isn't counted.
size_t BruteForce(const std::vector<BenchEntity*>& entities, const Vector2D& c, double r)
{
    size_t found = 0;
    const double r2 = r * r;
    for (const BenchEntity* e : entities)
        if (e->GetCellPosition().DistanceSq(c) < r2)
            ++found;
    return found;
}

void BM_FindNeighbours(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    const double radius = static_cast<double>(state.range(1));
    size_t q = 0, found = 0;
    for (auto _ : state)
    {
        const Vector2D& c = world.queries[q++ & 255];
        CNeighbourList list = world.space.FindNeighbours(1, c.x, c.y, radius);
        found += list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["found/query"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}

void BM_AllEntitiesSearch(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    const double radius = static_cast<double>(state.range(1));
    size_t q = 0, found = 0;
    for (auto _ : state)
    {
        found += BruteForce(world.entities, world.queries[q++ & 255], radius);
        benchmark::DoNotOptimize(found);
    }
    // Mean hits per query. A circle of radius 150 covers about 70,700 of 64,000,000 square units,
    // so expect about 1.1 hits with 1,000 entities and 11 with 10,000, slightly fewer because of
    // the city's edges.
    state.counters["found/query"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}

// Every entity looks for its neighbours within 150 (as a crowd of zombies
// would): cell space against all pairs.
void BM_EveryEntityCellSpace(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        size_t found = 0;
        for (const BenchEntity* e : world.entities)
        {
            const Vector2D p = e->GetCellPosition();
            found += world.space.FindNeighbours(1, p.x, p.y, 150).size();
        }
        benchmark::DoNotOptimize(found);
    }
}

// Quadratic: 10,000 entities make 100 million distance tests per iteration. Each entity also finds
// itself, at distance 0.
void BM_EveryEntityAllPairs(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        size_t found = 0;
        for (const BenchEntity* e : world.entities)
            found += BruteForce(world.entities, e->GetCellPosition(), 150);
        benchmark::DoNotOptimize(found);
    }
}

void BM_CellSpaceUpdate(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.space.Update(world.car, 1.0f / 30.0f);
    state.counters["updated"] = world.space.GetUpdatedCount();
}

// Baseline for BM_CellSpaceUpdate: a plain loop of virtual Update calls with no cell bookkeeping.
void BM_UpdateEveryEntity(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (BenchEntity* e : world.entities)
            e->Update(1.0f / 30.0f);
}
} // namespace

// Runs all four combinations; range(0) is the entity count and range(1) the radius.
BENCHMARK(BM_FindNeighbours)->ArgsProduct({{1000, 10000}, {150, 400}});
BENCHMARK(BM_AllEntitiesSearch)->ArgsProduct({{1000, 10000}, {150, 400}});
BENCHMARK(BM_EveryEntityCellSpace)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryEntityAllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellSpaceUpdate)->Arg(1000)->Arg(10000);
BENCHMARK(BM_UpdateEveryEntity)->Arg(1000)->Arg(10000);
