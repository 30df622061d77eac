// The map-driven core's kernels call the shared band executor by its plain names.
#pragma once

#include "platform/bands/bands.h"

using fxbands::BandKernel;
using fxbands::BandWork;
using fxbands::FinishBand;
using fxbands::FxClampWorkerCount;
using fxbands::FxWorkerCount;
using fxbands::RunBands;
using fxbands::RunRowBands;
using fxbands::StopBandWorkers;
