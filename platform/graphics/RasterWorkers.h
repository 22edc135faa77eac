// The threads that draw a batch's bands side by side: a few workers and the thread that asks,
// which takes its share. Waking a sleeping thread costs about a tenth of a millisecond, as much as
// the work itself, so a caller wakes the workers while it gathers the work (Wake) and they wait
// for it awake; after a run they wait a little longer for the next before they sleep.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Sexy {

class RasterWorkers {
public:
    // The one set of workers of the program; at first as many threads in all as the processor
    // runs at once, at most kMaxThreads.
    static RasterWorkers& Get();
    static constexpr int kMaxThreads = 8;
    // How long a worker waits awake for a run once woken, and for the next run after one.
    static constexpr int kWaitMicroseconds = 2000;
    static constexpr int kLingerMicroseconds = 200;

    ~RasterWorkers();

    // Threads that draw, the calling one included: 1 draws everything on the calling thread.
    // Clamped to 1..kMaxThreads; returns the number now in force. Not while a Run is going on.
    int SetThreads(int threads);
    int GetThreads() const { return mThreads; }

    // Wakes the sleeping workers to wait for a Run coming soon.
    void Wake();
    // Runs job(0) .. job(count - 1), each once, on the workers and the calling thread, and returns
    // once all have run. Jobs must touch separate data. One caller at a time.
    void Run(int count, const std::function<void(int)>& job);

private:
    RasterWorkers();
    void Start();
    void Stop();
    void Work();
    // Waits up to `microseconds` for a run after `seen`; whether one came.
    bool WaitForRun(unsigned seen, int microseconds) const;
    // Takes jobs of the present run until none is left.
    void TakeJobs();

    int mThreads = 1;
    std::vector<std::thread> mWorkers;
    std::mutex mMutex;                       // guards the start of a run, joining it and sleeping
    std::condition_variable mWake;
    int mSleeping = 0;
    unsigned mWakes = 0;                     // counts Wake calls that found sleepers
    bool mStopping = false;
    std::atomic<unsigned> mRun{0};           // counts runs, so that a worker sees a new one
    std::atomic<int> mActive{0};             // workers inside a run
    std::atomic<const std::function<void(int)>*> mJob{nullptr};
    std::atomic<int> mCount{0};
    std::atomic<int> mNext{0};               // the next job to take
    std::atomic<int> mDone{0};               // jobs of the run finished
};

} // namespace Sexy
