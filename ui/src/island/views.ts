// Which content the capsule shows, which indicator, and how large the window is for it.

export type ModeView = 'speed' | 'music' | 'hardware'
export type ActiveView = ModeView | 'notification' | 'toast'

export interface ViewInputs {
  notificationShowing: boolean
  toastShowing: boolean
  rotationOn: boolean
  rotationIndex: number
  musicMode: boolean
  hardwareMode: boolean
}

/** The view among speed, music and hardware that is chosen when nothing covers it. */
export function modeView(s: ViewInputs): ModeView {
  if (s.rotationOn) return s.rotationIndex === 2 ? 'hardware' : s.rotationIndex === 1 ? 'music' : 'speed'
  if (s.hardwareMode) return 'hardware'
  if (s.musicMode) return 'music'
  return 'speed'
}

export function activeView(s: ViewInputs): ActiveView {
  if (s.notificationShowing) return 'notification'
  if (s.toastShowing) return 'toast'
  return modeView(s)
}

/** The spectrum replaces the latency dot while music is the active mode, covered or not. */
export const musicIsActiveMode = (s: ViewInputs) => (s.rotationOn ? s.rotationIndex === 1 : s.musicMode)

export interface LogicalSize {
  width: number
  height: number
}

export const SIZES = {
  small: { width: 150, height: 34 },
  wide: { width: 260, height: 42 },
  expanding: { width: 245, height: 38 },
  expanded: { width: 320, height: 115 },
  notification: { width: 360, height: 65 },
} as const satisfies Record<string, LogicalSize>

export function baseSize(s: ViewInputs): LogicalSize {
  const v = activeView(s)
  return v === 'speed' || v === 'hardware' ? SIZES.small : SIZES.wide
}

/** Gamma curve that keeps low opacity percentages visible. */
export function opacityAlpha(percent: number): number {
  const p = Math.min(100, Math.max(0, Number.isFinite(percent) ? percent : 100))
  return Math.pow(p / 100, 1 / 2.2)
}

export function capsuleColours(theme: string, alpha: number) {
  const white = theme === 'white'
  const a = Number(alpha.toFixed(4))
  return {
    background: white ? `rgba(255, 255, 255, ${a})` : `rgba(0, 0, 0, ${a})`,
    text: white ? '#000000' : '#ffffff',
  }
}
