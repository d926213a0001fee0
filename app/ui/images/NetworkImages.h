#pragma once

class MetadataImageCache;
class QQmlEngine;

// Lets the engine's network image views load through the image cache (image://cached/...), with the
// shared cache or the one given. Call it on the cache's thread; the cache must outlive the engine.
void installNetworkImages(QQmlEngine& engine);
void installNetworkImages(QQmlEngine& engine, MetadataImageCache& cache);
