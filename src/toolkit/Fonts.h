#pragma once

// Maps the design's font families (宋体, 楷体_GB2312, 华文行楷) to installed
// CJK families so that they render where the originals are missing.
void RegisterFontSubstitutions();
