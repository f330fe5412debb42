// calvex_sim: serves a simulated transmitter on a pseudo-terminal so that the program can be
// tried without hardware. Prints the terminal's path; with --port N it also names that path as
// the device of serial port N in the program's settings, so choosing port N in the program
// talks to the simulator. Ends on Ctrl+C.
#include "link/link_setup.h"
#include "core/shared_state.h"
#include "sim/pty_sim.h"
#include "sim/sim_offer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <pthread.h>

using namespace calvex;

namespace {

QByteArray modelList(int gen)
{
    QByteArray out;
    for (const int m : test::Sim_OfferedModels(gen))
        out += (out.isEmpty() ? "" : ", ") + QByteArray::number(m);
    return out;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: calvex_sim [--gen 1|2] [--model CODE] [--letter L] [--calibration] [--timing] [--port N]\n"
                 "  --gen 1|2       transmitter generation (default 1)\n"
                 "  --model CODE    model code kept in memory (default 1, or 101 for --gen 2)\n"
                 "                  first generation: %s\n"
                 "                  second generation: %s\n"
                 "  --letter L      answer letter of the identification (default m, or n for --gen 2)\n"
                 "  --calibration   answer as a transmitter busy in calibration (letter y)\n"
                 "  --timing        deliver characters at 2400 baud\n"
                 "  --port N        name the terminal as the device of serial port N (1..15) in the settings\n"
                 "While it serves, the signal USR1 (kill -USR1 PID) pulls the cable out: the transmitter hears\n"
                 "nothing until the next USR1 puts it back.\n",
                 modelList(1).constData(), modelList(2).constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int gen = 1;
    int model = -1;
    char letter = 0;
    bool calibration = false;
    bool timing = false;
    int port = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return 0;
        }
        if (a == QLatin1String("--gen") && hasValue)
            gen = args.at(++i).toInt(&ok);
        else if (a == QLatin1String("--model") && hasValue) {
            model = args.at(++i).toInt(&ok);
            ok = ok && model >= 0;
        }
        else if (a == QLatin1String("--letter") && hasValue) {
            const QString l = args.at(++i);
            ok = l.size() == 1 && l.at(0).isLetter() && l.at(0).unicode() < 128;
            letter = ok ? static_cast<char>(l.at(0).unicode()) : 0;
        } else if (a == QLatin1String("--calibration"))
            calibration = true;
        else if (a == QLatin1String("--timing"))
            timing = true;
        else if (a == QLatin1String("--port") && hasValue)
            port = args.at(++i).toInt(&ok);
        else
            ok = false;
        if (!ok || (gen != 1 && gen != 2) || port < 0 || port > 15 || model > 255) {
            usage();
            return 2;
        }
    }

    if (model < 0)
        model = gen == 2 ? 101 : 1;
    if (!test::Sim_Offers(gen, model)) {
        usage();
        return 2;
    }
    // Basic calibration runs through on readings inside every window.
    test::SimTransmitter sim = test::Sim_Served(gen, model);
    if (letter != 0)
        sim.answerLetter = letter;
    sim.calibrationMode = calibration;
    sim.lineTiming = timing;
    sim.replyDelayMs = 2;
    sim.keepLog = false; // it may serve for hours

    // Ctrl+C and termination are taken by sigwait below, not by the serving thread.
    std::signal(SIGINT, SIG_DFL); // a shell may have started us with Ctrl+C ignored
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    test::PtySim pty(std::move(sim));
    QString error;
    if (!pty.Start(&error)) {
        std::fprintf(stderr, "calvex_sim: cannot open a pseudo-terminal: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(pty.Path()));
    if (port > 0) {
        Init_Edition();
        if (Save_ComPortDevice(port, pty.Path()))
            std::printf("serial port %d of the program now uses %s; choose port %d in the program's settings\n", port,
                        qPrintable(pty.Path()), port);
        else
            std::fprintf(stderr, "calvex_sim: could not write the settings\n");
    }
    std::printf("simulated %s-generation transmitter ready; Ctrl+C ends\n", gen == 2 ? "second" : "first");
    std::fflush(stdout);

    // SIGUSR1 pulls the cable out (the transmitter hears nothing) or puts it back.
    bool cableOut = false;
    for (;;) {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (sig != SIGUSR1)
            break;
        cableOut = !cableOut;
        pty.With([cableOut](test::SimTransmitter& t) {
            if (cableOut)
                t.SetFault(test::SimFault::Silence, -1);
            else
                t.ClearFault();
        });
        std::printf("%s\n", cableOut ? "cable out: the transmitter hears nothing" : "cable back in");
        std::fflush(stdout);
    }
    pty.Stop();
    return 0;
}
