import { shrinkOut, SHRINK_OUT_MS, springIn, SPRING_IN_MS } from './motion'
import { reactive } from 'vue'

/** Whether the island is shown and how far the capsule is drawn. */
export interface CapsuleState {
  visible: boolean
  /** The capsule is drawn from the start of a show until the end of a hide. */
  displayed: boolean
  capsuleScale: number
  capsuleOpacity: number
}

/** Plays the spring-in and shrink-out of the capsule; a newer animation cancels an older one. */
export function createVisibility(onHidden: () => void) {
  const s = reactive<CapsuleState>({ visible: false, displayed: false, capsuleScale: 0, capsuleOpacity: 0 })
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
    state: s,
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
