// Runs a peer tool for a benchmark and reports what it cost:
//   bench_run REPORT PROGRAM [ARG...]
// writes "<wall ns> <user+system CPU us> <peak resident kB> <exit status>" into the file
// REPORT and exits as the tool did (128 + the signal when a signal ended it).
//
// Why a program of its own: the kernel starts the peak resident size of a process that execs
// at the peak of the memory it had before, so a tool started straight from a benchmark would
// report the benchmark's own size as its peak. Started from this small program (libc only,
// no Qt), it reports its own. CPU and peak come from wait4, which counts the children the tool
// waited for too (the members of a pipeline under bash). Standard input and output are the
// ones this program was given.
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REPORT PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    timespec start = {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_run: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    pid_t waited = -1;
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    timespec end = {};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (waited != pid) {
        std::perror("bench_run: wait4");
        return 2;
    }
    const long long wallNs = (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
    const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec
                            + usage.ru_stime.tv_usec;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE *report = std::fopen(argv[1], "w");
    if (!report || std::fprintf(report, "%lld %lld %ld %d\n", wallNs, cpuUs, usage.ru_maxrss, code) < 0
        || std::fclose(report) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    return code;
}
