// The spectrum bars as drawn: levels rounded to what a bar can show, so an answer that moves no
// pixel changes nothing on the page (no style write, no transition, no frame).

/** A bar is 18 px tall (23 px in the open music view): steps of 1/40 stay under a pixel. */
const STEPS = 40
export const SPECTRUM_STEP = 1 / STEPS
/** A level the host could not give is drawn at rest. */
export const REST_LEVEL = 0.35
/** The five bars at rest: no music, or not in the music view. */
export const IDLE_SPECTRUM: readonly number[] = Object.freeze(Array(5).fill(REST_LEVEL))

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v)

export const drawnLevel = (b: unknown) =>
  finite(b) ? Math.round(b * STEPS) / STEPS : REST_LEVEL

/** The bars to draw for an answer, or null when they are the ones already drawn. */
export function nextBars(current: readonly number[], answer: readonly unknown[]): number[] | null {
  const next = answer.map(drawnLevel)
  const same = next.length === current.length && next.every((b, i) => b === current[i])
  return same ? null : next
}
