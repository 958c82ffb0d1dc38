import { describe, expect, it } from 'vitest'
import { useDialog } from './useDialog'

describe('dialog', () => {
  it('OK runs the callback once and closes; cancel and the backdrop close without it', () => {
    const dlg = useDialog()
    let runs = 0
    dlg.show('发现新版本', 'm', true, () => runs++)
    expect(dlg.d).toMatchObject({ visible: true, title: '发现新版本', confirm: true })
    dlg.ok()
    dlg.ok()
    expect(runs).toBe(1)
    expect(dlg.d.visible).toBe(false)
    dlg.show('t', 'm', true, () => runs++)
    dlg.close()
    dlg.ok()
    expect(runs).toBe(1)
  })

  it('defaults to a plain dialog', () => {
    const dlg = useDialog()
    expect(dlg.d.title).toBe('Tidewell')
    dlg.show('提示', '当前已是最新版本！')
    expect(dlg.d.confirm).toBe(false)
  })
})
