/*
 * Shares numbered jobs between the calling thread and a set of waiting ones. Run publishes the job
 * under the mutex and raises mRun; a worker that sees the new number joins through mActive, then
 * it and the caller take indices from mNext until they reach mCount. mDone tells the caller when
 * the last job has finished. Between runs the workers spin for a while, then sleep on mWake.
 */
#include "platform/graphics/RasterWorkers.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Sexy {

namespace {

void pause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

RasterWorkers& RasterWorkers::Get() {
    static RasterWorkers workers;
    return workers;
}

RasterWorkers::RasterWorkers() {
    // hardware_concurrency may return 0 when the number is not known; that counts as 1.
    SetThreads(int(std::min<unsigned>(std::max(std::thread::hardware_concurrency(), 1u), kMaxThreads)));
}

RasterWorkers::~RasterWorkers() { Stop(); }

int RasterWorkers::SetThreads(int threads) {
    threads = std::clamp(threads, 1, kMaxThreads);
    if (threads != mThreads || (threads > 1 && mWorkers.empty())) {
        Stop();
        mThreads = threads;
        Start();
    }
    return mThreads;
}

void RasterWorkers::Start() {
    mStopping = false;
    // Starts at 1 because the calling thread is one of mThreads.
    for (int i = 1; i < mThreads; ++i)
        mWorkers.emplace_back([this] { Work(); });
}

void RasterWorkers::Stop() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
    mWorkers.clear();
}

void RasterWorkers::Wake() {
    std::lock_guard lock(mMutex);
    if (mSleeping > 0) {
        // Changes what the sleepers' predicate tests; with the notification alone they would go
        // back to sleep, as no run has begun.
        ++mWakes;
        mWake.notify_all();
    }
}

void RasterWorkers::Run(int count, const std::function<void(int)>& job) {
    if (count <= 0)
        return;
    if (mWorkers.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    {
        std::lock_guard lock(mMutex);
        // A worker that joined the last run after its jobs were gone leaves it before the next
        // one is set out, so that it never takes a job by the last run's count.
        while (mActive.load() != 0)
            pause();
        mJob = &job;
        mCount = count;
        mDone = 0;
        mNext = 0;
        ++mRun;
        if (mSleeping > 0) {
            ++mWakes;
            mWake.notify_all();
        }
    }
    TakeJobs();
    // The caller may find no job left while workers still run theirs. `job` is held by pointer, so
    // it must live until all are done.
    while (mDone.load() != count)
        pause();
}

void RasterWorkers::TakeJobs() {
    for (int i = mNext++; i < mCount; i = mNext++) {
        (*mJob.load())(i);
        ++mDone;
    }
}

bool RasterWorkers::WaitForRun(unsigned seen, int microseconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    for (int spins = 0; mRun.load(std::memory_order_relaxed) == seen; ++spins) {
        if (spins % 64 == 0 && std::chrono::steady_clock::now() > until)
            return false;
        pause();
    }
    return true;
}

void RasterWorkers::Work() {
    // A run set out before this point counts as seen: the worker sits it out and the other threads
    // do its jobs.
    unsigned seen = mRun;
    int wait = kLingerMicroseconds;
    for (;;) {
        if (!WaitForRun(seen, wait)) {
            std::unique_lock lock(mMutex);
            const unsigned wakes = mWakes;
            ++mSleeping;
            mWake.wait(lock, [&] { return mStopping || mRun != seen || mWakes != wakes; });
            --mSleeping;
            if (mStopping)
                return;
            wait = kWaitMicroseconds;
            continue;   // woken for a run, or ahead of one: wait for it awake
        }
        wait = kLingerMicroseconds;
        {
            std::lock_guard lock(mMutex);
            if (mStopping)
                return;
            seen = mRun;
            // Raised under the mutex, so a worker cannot join while Run is replacing the job. It
            // is lowered without the mutex, because Run holds that while it waits for zero.
            ++mActive;
        }
        TakeJobs();
        --mActive;
    }
}

} // namespace Sexy
