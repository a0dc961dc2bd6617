#pragma once
// Work on a list of items in parallel, results in list order: each item is
// made and worked on a pool of threads, then handed, in index order, to the
// calling thread, which emits it and drops it. At most 2 x jobs items exist
// at any time, so memory stays flat however long the list is.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace valorin {

// work(i, item) runs on one of `jobs` threads (on the calling thread itself
// when jobs is 1) with a fresh Item; emit(i, item) runs on the calling
// thread for i = 0, 1, ..., count - 1 in that order, and the item is
// destroyed right after it. work must only touch its own item and shared
// state that does not change; emit is free to use the calling thread's
// resources. An exception from work or emit stops the run (the items not
// yet emitted are dropped) and is rethrown here once every thread has ended.
template <class Item, class Work, class Emit>
void RunInOrder(std::size_t count, unsigned jobs, Work&& work, Emit&& emit)
{
    if (jobs <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            auto item = std::make_unique<Item>();
            work(i, *item);
            emit(i, *item);
        }
        return;
    }

    const std::size_t window = 2 * static_cast<std::size_t>(jobs);
    std::vector<std::unique_ptr<Item>> done(window); // item i waits in done[i % window]
    std::mutex m;
    std::condition_variable claimable, ready;
    std::size_t next = 0;    // the next index to claim
    std::size_t emitted = 0; // indices below it are emitted and dropped
    bool stop = false;
    std::exception_ptr failure;

    const auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                claimable.wait(lock, [&] { return stop || next == count || next < emitted + window; });
                if (stop || next == count)
                    return;
                i = next++;
            }
            try {
                auto item = std::make_unique<Item>();
                work(i, *item);
                std::lock_guard lock(m);
                done[i % window] = std::move(item);
            } catch (...) {
                std::lock_guard lock(m);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
            }
            ready.notify_one();
        }
    };

    std::vector<std::thread> pool;
    // Ends the run and joins the threads however this function is left.
    struct Joiner {
        std::vector<std::thread>& pool;
        std::mutex& m;
        bool& stop;
        std::condition_variable& claimable;
        ~Joiner()
        {
            {
                std::lock_guard lock(m);
                stop = true;
            }
            claimable.notify_all();
            for (std::thread& t : pool)
                t.join();
        }
    } joiner{pool, m, stop, claimable};
    for (unsigned t = 0; t < jobs; ++t)
        pool.emplace_back(worker);

    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Item> item;
        {
            std::unique_lock lock(m);
            ready.wait(lock, [&] { return stop || done[i % window] != nullptr; });
            if (!done[i % window])
                break; // stopped by a failure
            item = std::move(done[i % window]);
        }
        emit(i, *item);
        item.reset();
        {
            std::lock_guard lock(m);
            ++emitted;
        }
        claimable.notify_all();
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    claimable.notify_all();
    for (std::thread& t : pool)
        t.join();
    pool.clear();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace valorin
