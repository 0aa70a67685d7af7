#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// The program's end, the clock and the application folder, each of which
// tests replace with stand-ins.

// Ends the process at once: no window's unload handler runs. SQLite has
// already made every commit durable.
void EndProgram(int status = 0);
// Work for a clean end of the program (status 0): EndProgram(0) does it
// before the end, and so does RunCleanEndTask, for the end by the event
// loop's return. It is done once.
void SetCleanEndTask(std::function<void()> task);
void RunCleanEndTask();
QDate Today();
QDateTime Now();
// The folder of the executable.
QString ApplicationFolder();

struct PlatformStandIns {
    std::function<void(int)> endProgram;
    std::function<QDateTime()> now;
    std::function<QString()> applicationFolder;
};
// Installs stand-ins; members left empty keep the real behaviour.
void SetPlatformStandIns(PlatformStandIns standIns);

// Sizes and places are written in twips (1440 to the inch) as the design
// gives them; 15 twips make one pixel at 96 dpi.
constexpr int Twips(int twips)
{
    return twips / 15;
}
constexpr int ToTwips(int pixels)
{
    return pixels * 15;
}
