/*
 * Times the int32 list codec in both directions, as text and as bytes, on one fixed list. Each
 * benchmark prepares its input before the loop, so just the conversion and the release of its
 * result are timed, and DoNotOptimize keeps the compiler from removing work whose result is
 * unused.
 */
#include <benchmark/benchmark.h>

#include "engine/platform/BinaryList.h"

namespace keldra::engine {
namespace {

// The same 50 values as the list tests: capacity 64, a 512-byte buffer, 684 characters of text.
Int32List FiftyValues() {
    Int32List list;
    // The values run from -500 at index 0 to 49 * 37 - 500 = 1313, so negative and positive
    // numbers are both covered.
    for (int32_t index = 0; index < 50; ++index) list.Add(index * 37 - 500);
    return list;
}

void BM_BinaryListDecodeFifty(benchmark::State& state) {
    const std::string text = EncodeInt32List(FiftyValues());
    for (auto _ : state) {
        auto list = DecodeInt32List(text);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_BinaryListDecodeFifty);

void BM_BinaryListDeserializeFifty(benchmark::State& state) {
    const auto bytes = SerializeInt32List(FiftyValues());
    for (auto _ : state) {
        auto list = DeserializeInt32List(bytes);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_BinaryListDeserializeFifty);

void BM_BinaryListSerializeFifty(benchmark::State& state) {
    const Int32List list = FiftyValues();
    for (auto _ : state) {
        auto bytes = SerializeInt32List(list);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BinaryListSerializeFifty);

void BM_BinaryListEncodeFifty(benchmark::State& state) {
    const Int32List list = FiftyValues();
    for (auto _ : state) {
        auto text = EncodeInt32List(list);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_BinaryListEncodeFifty);

}  // namespace
}  // namespace keldra::engine
