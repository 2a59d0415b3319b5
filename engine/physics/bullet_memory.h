#pragma once

namespace engine {

/// Makes every allocation of Bullet's go through a pool of recycled blocks by size, so that
/// bodies joining and leaving the simulation (pooled bullets, every shot) reuse the memory of
/// earlier ones instead of reaching the heap each time. Called before the first Bullet object
/// is made; later calls do nothing. Bullet's results do not depend on where its objects lie.
void PoolBulletMemory();

}  // namespace engine
