import { shrinkOut, SHRINK_OUT_MS, springIn, SPRING_IN_MS } from './motion'
import type { IslandState } from './state'

/** Plays the spring-in and shrink-out of the capsule; a newer animation cancels an older one. */
export function createVisibility(s: IslandState, onHidden: () => void) {
  let generation = 0

  function animate(duration: number, frame: (elapsedMs: number) => void, done: () => void) {
    const mine = ++generation
    const start = performance.now()
    const step = () => {
      if (mine !== generation) return
      const elapsed = performance.now() - start
      if (elapsed >= duration) return done()
      frame(elapsed)
      requestAnimationFrame(step)
    }
    step()
  }

  function playIn() {
    s.displayed = true
    animate(
      SPRING_IN_MS,
      (ms) => {
        const f = springIn(ms / 1000)
        s.capsuleScale = f.scale
        s.capsuleOpacity = f.opacity
      },
      () => {
        s.capsuleScale = 1
        s.capsuleOpacity = 1
      },
    )
  }

  function playOut() {
    animate(
      SHRINK_OUT_MS,
      (ms) => {
        const f = shrinkOut(ms / SHRINK_OUT_MS)
        s.capsuleScale = f.scale
        s.capsuleOpacity = f.opacity
      },
      () => {
        s.capsuleScale = 0
        s.capsuleOpacity = 0
        s.displayed = false
        onHidden()
      },
    )
  }

  return {
    set(on: boolean) {
      if (on === s.visible) return
      s.visible = on
      if (on) playIn()
      else playOut()
    },
    cancel() {
      generation++
    },
  }
}
