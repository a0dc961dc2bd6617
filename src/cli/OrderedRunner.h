#pragma once
// Work on a list of items in parallel, results in list order: each item is
// made and worked on by one of `jobs` threads (the calling thread is one of
// them), then handed, in index order, to the calling thread, which emits it
// and drops it. At most 2 x jobs items exist at any time, so memory stays
// flat however long the list is.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace valorin {

// work(i, item) runs with a fresh Item on one of the threads; emit(i, item)
// runs on the calling thread for i = 0, 1, ..., count - 1 in that order, and
// the item is destroyed right after it. work must only change its own item
// (and state of its own thread); emit is free to use the calling thread's
// resources. With jobs = 1 everything runs on the calling thread, one item
// after the other. An exception from work or emit ends the run (the items
// not yet emitted are dropped) and leaves this function once every other
// thread has ended.
template <class Item, class Work, class Emit>
void RunInOrder(std::size_t count, unsigned jobs, Work&& work, Emit&& emit)
{
    if (jobs < 1)
        jobs = 1;
    const std::size_t window = 2 * static_cast<std::size_t>(jobs);
    std::vector<std::unique_ptr<Item>> done(window); // item i waits in done[i % window]
    std::mutex m;
    std::condition_variable claimable, ready;
    std::size_t next = 0;    // the next index to claim
    std::size_t emitted = 0; // the indices below it are emitted and dropped
    bool stop = false;
    std::exception_ptr failure;

    // Works on item i; false when that failed (the run then stops).
    const auto workOn = [&](std::size_t i) {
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
        ready.notify_one(); // the calling thread is the only one waiting for results
    };
    const auto canClaim = [&] { return !stop && next < count && next < emitted + window; };

    const auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                claimable.wait(lock, [&] { return stop || next == count || canClaim(); });
                if (!canClaim())
                    return;
                i = next++;
            }
            workOn(i);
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
    for (unsigned t = 1; t < jobs; ++t)
        pool.emplace_back(worker);

    // The calling thread emits the next item as soon as it is there, and
    // works on items itself while it is not.
    std::unique_lock lock(m);
    while (emitted < count && !stop) {
        if (auto& slot = done[emitted % window]) {
            std::unique_ptr<Item> item = std::move(slot);
            lock.unlock();
            emit(emitted, *item);
            item.reset();
            lock.lock();
            ++emitted;
            claimable.notify_one();
        } else if (canClaim()) {
            const std::size_t i = next++;
            lock.unlock();
            workOn(i);
            lock.lock();
        } else {
            ready.wait(lock);
        }
    }
    stop = true;
    lock.unlock();
    claimable.notify_all();
    for (std::thread& t : pool)
        t.join();
    pool.clear();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace valorin
